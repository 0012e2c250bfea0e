/*
 * Checks the shared timers value on its own, without files, clock or processes. Helpers build
 * timers from a number, a phase and an offset to a fixed now, and numbers turns a result back into
 * those small numbers so that orders can be compared at a glance. The tests cover ordering and
 * visibility, finishing, lookup by id, starting and limiting free timers, and clearing old ones.
 * Merging and the timeline come last and combine these rules. A timer without an owner widget is a
 * free timer, and many rules differ between the two.
 */
#include "kit/documents/timers/SharedTimers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::Date;
using kit::SharedTimer;
using kit::SharedTimers;
using Phase = SharedTimer::Phase;

// Fixed, so sums such as now + 300 can be compared exactly and nothing depends on when the test
// runs.
constexpr Date now{50000};

// The number is written in decimal digits, which lets numbers() read it back from the last twelve
// characters.
QUuid timerID(int n)
{
    return QUuid::fromString(u"7E000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0')));
}

// A timer of `phase` ending (or, paused, created) `offset` seconds from now.
SharedTimer timer(int n, Phase phase, double offset, std::optional<int> owner = std::nullopt)
{
    // The length is 600, so an offset of 50 means created at now - 550 and ending at now + 50.
    SharedTimer made = *SharedTimer::make(std::nullopt, 600, now.adding(offset - 600), std::nullopt, timerID(n));
    if (owner)
        made.ownerWidget = timerID(*owner);
    if (phase == Phase::paused) {
        // Pausing at the very start keeps all 600 seconds. The creation date is moved only
        // afterwards, so the offset of a paused timer changes its place in the order and not its
        // remaining time.
        made.pause(made.createdAt);
        made.createdAt = now.adding(offset);
    } else if (phase == Phase::finished) {
        // Finished at its own end date, so the finish date agrees with the offset.
        made.finishIfDue(*made.endDate, std::nullopt);
    }
    return made;
}

QList<int> numbers(const QList<SharedTimer> &timers)
{
    QList<int> result;
    for (const SharedTimer &t : timers)
        result.append(t.id.toString(QUuid::WithoutBraces).right(12).toInt());
    return result;
}

SharedTimers document(QList<SharedTimer> timers)
{
    return SharedTimers{.version = 1, .timers = std::move(timers), .imported = {}};
}

} // namespace

TEST(SharedTimers, DisplayAndNewestFirstOrders)
{
    SharedTimer noEnd = timer(7, Phase::running, 5);
    noEnd.endDate.reset();
    const QList<SharedTimer> mixed = {
        timer(1, Phase::paused, -10), timer(2, Phase::running, 50), noEnd,           timer(4, Phase::running, 20),
        timer(5, Phase::finished, -5), timer(6, Phase::paused, -1), timer(3, Phase::running, 20),
    };
    // Finished comes first, then running by nearest end, then paused with the newest first. Timers
    // 3 and 4 both end at 20, so the lower id leads; 7 runs without an end and goes behind the
    // other running ones.
    EXPECT_EQ(numbers(SharedTimers::sortedForDisplay(mixed)), (QList<int>{5, 3, 4, 2, 7, 6, 1}));
    // sortedForDisplay leaves the list it was given in its old order.
    EXPECT_EQ(numbers(mixed), (QList<int>{1, 2, 7, 4, 5, 6, 3}));

    // Equal ids tie in both orders, so the stable sorts keep them as they stood.
    SharedTimer twin = timer(4, Phase::running, 20);
    twin.label = u"second"_s;
    QList<SharedTimer> twins = {timer(4, Phase::running, 20), twin};
    SharedTimers::sortForDisplay(twins);
    EXPECT_EQ(twins[1].label, u"second"_s);

    SharedTimer a = timer(1, Phase::running, 10);
    SharedTimer b = timer(2, Phase::running, 10);
    // With equal creation dates the higher id counts as newer. The creation date decides first, as
    // the last check of this test shows with b one second older.
    EXPECT_TRUE(SharedTimers::newestFirst(b, a));
    // A timer is not newer than itself; sorting needs such a strict order.
    EXPECT_FALSE(SharedTimers::newestFirst(a, a));
    b.createdAt = a.createdAt.adding(-1);
    EXPECT_TRUE(SharedTimers::newestFirst(a, b));
}

TEST(SharedTimers, VisibleTimersAndTheOneToShow)
{
    // A finished timer without an end has no age, so it is never too old to be seen.
    SharedTimer noEnd = timer(4, Phase::finished, -9000);
    noEnd.endDate.reset();
    const SharedTimers timers = document({timer(1, Phase::finished, -3600), timer(2, Phase::finished, -3601, 9), noEnd,
                                          timer(5, Phase::running, -7200), timer(6, Phase::paused, 0)});
    // 3600 seconds after its end a timer is still visible, at 3601 it is not, and having an owner
    // does not help timer 2. The running timer 5 stays visible although its end passed two hours
    // ago.
    EXPECT_EQ(numbers(timers.visibleTimers(now)), (QList<int>{1, 4, 5, 6}));
    EXPECT_EQ(numbers({*timers.timerToShow(timerID(6), now)}), QList<int>{6});
    // Timer 2 was asked for but is no longer visible, so the first visible one takes its place.
    EXPECT_EQ(numbers({*timers.timerToShow(timerID(2), now)}), QList<int>{1});
    EXPECT_EQ(document({timer(2, Phase::finished, -3601)}).timerToShow(std::nullopt, now), std::nullopt);

    EXPECT_TRUE(timers.topTimers(now, 0).isEmpty());
    EXPECT_TRUE(timers.topTimers(now, -3).isEmpty());
    EXPECT_EQ(numbers(timers.topTimers(now, 10)), (QList<int>{1, 4, 5, 6}));
    EXPECT_EQ(numbers(timers.topTimers(now, 2)), (QList<int>{1, 4}));
}

TEST(SharedTimers, FinishDueMarksOnlyWhatHasCome)
{
    // An end 0.005 seconds ahead already counts as come, while 0.02 seconds ahead does not.
    SharedTimers timers = document({timer(1, Phase::running, 0.005), timer(2, Phase::running, 0.02),
                                    timer(3, Phase::running, -3600), timer(4, Phase::paused, 0), timer(5, Phase::finished, -1)});
    const SharedTimers before = timers;
    // An empty set allows no timer to finish, even the long overdue 3. No set at all, as used
    // further down, puts no limit on the ids.
    EXPECT_TRUE(timers.finishDue(now, u"me"_s, QSet<QUuid>{}).isEmpty());
    EXPECT_EQ(timers, before);
    EXPECT_EQ(timers.finishDue(now, u"me"_s, QSet<QUuid>{timerID(3)}), QList<QUuid>{timerID(3)});
    // Timer 3 is not reported a second time, since it is no longer running.
    EXPECT_EQ(timers.finishDue(now, std::nullopt, std::nullopt), QList<QUuid>{timerID(1)});
    // The finish date is the moment of the call, not the end that passed an hour earlier.
    EXPECT_EQ(timers.timers[2].finishedAt, now);
    EXPECT_EQ(timers.timers[2].ringer, u"me"_s);
    EXPECT_EQ(timers.timers[0].ringer, std::nullopt);
    EXPECT_EQ(timers.timers[1].phase, Phase::running);

    EXPECT_EQ(SharedTimers::ringerIdentity({.identifier = u"app.orlanthe.vavi"_s}), u"app.orlanthe.vavi"_s);
    EXPECT_FALSE(SharedTimers::ringerIdentity({}).isEmpty());
}

TEST(SharedTimers, LookupChangeAndRemovalById)
{
    SharedTimers timers = document({timer(1, Phase::running, 10, 8), timer(2, Phase::running, 20, 8), timer(1, Phase::paused, 0)});
    // Both 1 and 2 belong to widget 8; the newer one is returned.
    EXPECT_EQ(timers.widgetTimer(timerID(8))->id, timerID(2));
    // The lookup goes by owner, so a timer's own id finds nothing.
    EXPECT_EQ(timers.widgetTimer(timerID(1)), std::nullopt);
    EXPECT_EQ(timers.timer(timerID(1))->phase, Phase::running);
    bool called = false;
    EXPECT_FALSE(timers.modifyTimer(timerID(9), [&](SharedTimer &) { return called = true; }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(timers.modifyTimer(timerID(1), [&](SharedTimer &t) { return t.pause(now); }));
    EXPECT_EQ(timers.timers[0].phase, Phase::paused);
    // Removes both timers that carry this id, not only the first.
    timers.remove(timerID(1));
    EXPECT_EQ(numbers(timers.timers), QList<int>{2});
}

TEST(SharedTimers, FreeTimersAreLimitedAndRoundedToWholeSeconds)
{
    struct Case {
        double duration;
        double maximum;
        std::optional<double> length;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // 0.4 becomes 1, because rounding alone would give a timer of no length, and 2.5 rounds up to
    // 3. A finite length above the maximum is cut to it, even 1e300, but infinity and not-a-number
    // are refused, as are zero, negative lengths and a maximum of 0.
    const Case cases[] = {{0.4, 3600, 1}, {2.5, 3600, 3}, {90.2, 3600, 90}, {600, 60, 60}, {1e300, 3600, 3600},
                          {0, 3600, {}}, {-1, 3600, {}}, {infinity, 3600, {}}, {std::nan(""), 3600, {}}, {60, 0, {}}};
    for (const Case &c : cases) {
        SharedTimers timers;
        const auto started = timers.startFreeTimer(c.duration, u"Tea"_s, std::nullopt, now, c.maximum, timerID(50));
        EXPECT_EQ(started.has_value(), c.length.has_value()) << c.duration;
        EXPECT_EQ(timers.timers.size(), c.length ? 1 : 0) << c.duration;
        if (started && c.length) {
            EXPECT_EQ(started->duration, *c.length);
            EXPECT_EQ(started->initialDuration, *c.length);
            EXPECT_EQ(started->endDate, now.adding(*c.length));
            EXPECT_EQ(started->createdAt, now);
            EXPECT_EQ(started->label, u"Tea"_s);
            EXPECT_EQ(timers.timers.front(), *started);
        }
    }

    // Full means four free timers: 1, 3, 4 and 5. Timers 2 and 6 have owners and do not count.
    const SharedTimers full = document({timer(1, Phase::finished, -1), timer(2, Phase::running, 10, 20), timer(3, Phase::finished, -2),
                                        timer(4, Phase::finished, -3), timer(5, Phase::paused, 0), timer(6, Phase::running, 5, 21)});
    SharedTimers refused = full;
    EXPECT_FALSE(refused.canStartFreeTimer());
    EXPECT_EQ(refused.startFreeTimer(60, std::nullopt, std::nullopt, now, 3600, timerID(50)), std::nullopt);
    // Naming an owned timer as the one to replace frees no place.
    EXPECT_EQ(refused.startFreeTimer(60, std::nullopt, timerID(2), now, 3600, timerID(50)), std::nullopt);
    EXPECT_EQ(refused, full);

    SharedTimers replaced = full;
    // Replacing the free timer 3 makes room first, so the count stays at four.
    ASSERT_TRUE(replaced.startFreeTimer(60, std::nullopt, timerID(3), now, 3600, timerID(50)));
    EXPECT_EQ(numbers(replaced.timers), (QList<int>{1, 2, 4, 5, 6, 50}));
    EXPECT_EQ(replaced.freeTimers().size(), 4);

    SharedTimers room = full;
    room.remove(timerID(1));
    // There is room now, but timer 2 has an owner and is kept although it was named for
    // replacement.
    ASSERT_TRUE(room.startFreeTimer(60, std::nullopt, timerID(2), now, 3600, timerID(50)));
    EXPECT_EQ(numbers(room.timers), (QList<int>{2, 3, 4, 5, 6, 50}));
}

TEST(SharedTimers, HourSweepAndNextChange)
{
    // Neither goes: the first is exactly 3600 seconds old, and the second, a day old, belongs to a
    // widget.
    SharedTimers timers = document({timer(1, Phase::finished, -3600), timer(2, Phase::finished, -86400, 9)});
    EXPECT_FALSE(timers.hourSweep(now));
    timers.timers.append(timer(3, Phase::finished, -3601));
    EXPECT_TRUE(timers.hourSweep(now));
    EXPECT_EQ(numbers(timers.timers), (QList<int>{1, 2}));

    // An overdue timer is due at once; the answer is never a date in the past here.
    EXPECT_EQ(document({timer(1, Phase::running, -5), timer(2, Phase::running, 30)}).nextChange(now), now);
    // The finished timer is cleared 3601 seconds after its end, and 10 have passed, so 3591 comes
    // before the running timer's 7000.
    EXPECT_EQ(document({timer(1, Phase::finished, -10), timer(2, Phase::running, 7000)}).nextChange(now), now.adding(3591));
    EXPECT_EQ(document({timer(1, Phase::paused, 0), timer(2, Phase::finished, -10, 9)}).nextChange(now), std::nullopt);
    EXPECT_EQ(document({}).nextChange(now), std::nullopt);
}

TEST(SharedTimers, MergeAddsNewIdsAndKeepsTheNewestTimerOfAWidget)
{
    SharedTimers timers = document({timer(1, Phase::running, 10, 9), timer(2, Phase::running, 30, 9), timer(3, Phase::running, 5)});
    // Timer 3 is already known, so the paused copy is ignored and the stored one keeps running.
    // The repeated 4 enters once.
    timers.merge({timer(3, Phase::paused, 99), timer(4, Phase::running, 1), timer(4, Phase::running, 2), timer(5, Phase::running, 40, 9)});
    // Oldest first: timer 4 (created now - 599), 3 (- 595), then widget 9's newest, 5 (- 560).
    EXPECT_EQ(numbers(timers.timers), (QList<int>{4, 3, 5}));
    EXPECT_EQ(timers.timers[1].phase, Phase::running);
    SharedTimers again = timers;
    again.merge({});
    EXPECT_EQ(again, timers);
}

TEST(SharedTimers, Timeline)
{
    const SharedTimers running = document({timer(1, Phase::running, 300)});
    // Each entry pairs a date with the document as it will be then: running now, finished at 300,
    // and empty at 300 + 3601, when the finished timer is cleared.
    const auto entries = running.timeline(now, now.adding(86400), 5);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0], std::pair(now, running));
    EXPECT_EQ(entries[1].first, now.adding(300));
    const SharedTimer &rang = entries[1].second.timers.front();
    EXPECT_EQ(rang.phase, Phase::finished);
    EXPECT_EQ(rang.finishedAt, now.adding(300));
    // The ringer is set but empty, which differs from having no ringer.
    EXPECT_EQ(rang.ringer, QString());
    EXPECT_EQ(entries[2].first, now.adding(300 + 3601));
    EXPECT_TRUE(entries[2].second.timers.isEmpty());
    // The timeline works on copies; the document itself has not moved on.
    EXPECT_EQ(running.timers.front().phase, Phase::running);

    struct Case {
        const char *name;
        SharedTimers document;
        double until;
        qint64 limit;
        qsizetype entries;
    };
    // The start is always the first entry, so even a limit of -1 gives one. Ten minutes reach the
    // end at 300 but not the clearing at 3901, which makes two.
    const QList<Case> cases = {
        {"until ten minutes", running, 600, 5, 2},
        {"limit of one", running, 86400, 1, 1},
        {"limit below one", running, 86400, -1, 1},
        {"paused only", document({timer(1, Phase::paused, -10)}), 86400, 5, 1},
        {"an owned finished timer is never cleared", document({timer(1, Phase::finished, -5000, 9)}), 86400, 5, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.document.timeline(now, now.adding(c.until), c.limit).size(), c.entries) << c.name;

    // A timer that ended before the start is already finished, at the start, in the first entry.
    const auto overdue = document({timer(1, Phase::running, -20)}).timeline(now, now.adding(60), 5);
    // The window of 60 seconds closes long before the finished timer would be cleared, so no
    // second entry follows.
    ASSERT_EQ(overdue.size(), 1);
    EXPECT_EQ(overdue[0].second.timers.front().finishedAt, now);
}
