/*
 * Runs the drag mark on a hand-driven clock, so its timing is checked to the millisecond without
 * real waiting. began() sets the mark, ended() lets it linger for a short tail, and dropped()
 * takes it away at once. The watch and the test share one scheduler, and time moves only through
 * advance().
 */
#include "app/library/cards/CardDragWatch.h"

#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

using app::CardDragWatch;
using namespace Qt::StringLiterals;

namespace {

TEST(CardDragWatch, TheMarkStaysTillTheDragIsOverAndItsTailNeverBeforeTheShortestTime)
{
    struct Case {
        double overAfter; // seconds from the start to the end of the drag
        double clearedAt; // seconds from the start
    };
    // The mark goes 0.15 s after the end, but no sooner than 0.45 s after the start: 0.05 + 0.15
    // is only 0.2, so 0.45 holds, while 2.0 + 0.15 gives 2.15.
    const Case cases[] = {{0.05, 0.45}, {0.3, 0.45}, {2.0, 2.15}};
    for (const Case &c : cases) {
        platform::ManualScheduler scheduler;
        CardDragWatch watch(scheduler);
        watch.began(u"A"_s);
        EXPECT_EQ(watch.dragging(), u"A"_s);
        scheduler.advance(c.overAfter);
        watch.ended();
        scheduler.advance(c.clearedAt - c.overAfter - 0.001);
        EXPECT_EQ(watch.dragging(), u"A"_s) << c.overAfter;
        scheduler.advance(0.002);
        EXPECT_EQ(watch.dragging(), QString()) << c.overAfter;
        EXPECT_EQ(scheduler.waiting(), 0);
    }
}

TEST(CardDragWatch, ANewDragTakesOverAndADropEndsAtOnce)
{
    platform::ManualScheduler scheduler;
    CardDragWatch watch(scheduler);
    watch.began(u"A"_s);
    scheduler.advance(1);
    watch.ended();
    scheduler.advance(0.1);
    // The next drag starts while the first fades out; that fade does not end it.
    watch.began(u"B"_s);
    // A's tail had 0.05 s left when B began, so one second is ample for it to clear the mark
    // wrongly.
    scheduler.advance(1);
    EXPECT_EQ(watch.dragging(), u"B"_s);
    watch.ended();
    watch.ended();
    scheduler.advance(0.15);
    EXPECT_EQ(watch.dragging(), QString());

    watch.began(u"C"_s);
    watch.dropped();
    EXPECT_EQ(watch.dragging(), QString());
    scheduler.advance(1);
    // An end that comes after the drop must leave no mark and no waiting task.
    watch.ended();
    scheduler.advance(1);
    EXPECT_EQ(watch.dragging(), QString());
    EXPECT_EQ(scheduler.waiting(), 0);
}

} // namespace
