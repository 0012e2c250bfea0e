#include "app/common/preview/kinds/ColourCopyMark.h"

#include "platform/fake/ManualScheduler.h"
#include "tests/app/panel/PreviewViewTestSupport.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using app::ColourCopyMark;

namespace {

class ColourCopyMarkTest : public testing::Test {
protected:
    ColourCopyMark::Write writer()
    {
        return [this](const QString &text) {
            written.append(text);
            return writes;
        };
    }

    platform::ManualScheduler timers;
    QStringList written;
    bool writes = true;
    // Declared last because members are built in order: the mark takes the address of timers and a
    // writer that uses written and writes, so it must be built after them and destroyed before
    // them.
    ColourCopyMark mark{writer(), &timers};
};

TEST_F(ColourCopyMarkTest, MarkShowsForItsOwnMoment)
{
    mark.press(u"hsl"_s, u"hsl(210, 50%, 8%)"_s);
    EXPECT_EQ(written, QStringList{u"hsl(210, 50%, 8%)"_s});
    EXPECT_EQ(mark.copied(), u"hsl"_s);
    timers.advance(1.39);
    EXPECT_EQ(mark.copied(), u"hsl"_s);
    timers.advance(0.01);
    EXPECT_EQ(mark.copied(), QString());
}

TEST_F(ColourCopyMarkTest, AnEarlierWaitLeavesALaterMark)
{
    mark.press(u"hex"_s, u"#0A141E"_s);
    timers.advance(0.5);
    mark.press(u"oklch"_s, u"oklch(…)"_s);
    EXPECT_EQ(mark.copied(), u"oklch"_s);
    timers.advance(0.9); // 1.4 s after the first press
    EXPECT_EQ(mark.copied(), u"oklch"_s);
    // 0.5 + 0.9 + 0.49 is 1.89 s, which is 1.39 s after the second press, so its label still has
    // 0.01 s left.
    timers.advance(0.49);
    EXPECT_EQ(mark.copied(), u"oklch"_s);
    timers.advance(0.01); // 1.9 s
    EXPECT_EQ(mark.copied(), QString());
}

TEST_F(ColourCopyMarkTest, PressedTwiceGoesWithTheFirstWait)
{
    QSignalSpy changes(&mark, &ColourCopyMark::copiedChanged);
    mark.press(u"rgb"_s, u"rgb(10, 20, 30)"_s);
    timers.advance(1.0);
    mark.press(u"rgb"_s, u"rgb(10, 20, 30)"_s);
    EXPECT_EQ(written.size(), 2);
    // This reaches 1.4 s after the first press. Pressing the same label again writes the text
    // again but does not extend the wait.
    timers.advance(0.4);
    EXPECT_EQ(mark.copied(), QString());
    timers.advance(1.0);
    EXPECT_EQ(mark.copied(), QString());
    // One change to rgb and one back to empty; the repeated press emits nothing.
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(ColourCopyMarkTest, FailedWriteShowsNoMark)
{
    mark.press(u"hex"_s, u"#FF0000"_s);
    writes = false;
    mark.press(u"rgb"_s, u"rgb(255, 0, 0)"_s);
    EXPECT_EQ(written.size(), 2);
    EXPECT_EQ(mark.copied(), u"hex"_s);
    // The failed press starts no wait and leaves the earlier label, so the one wait left belongs
    // to hex.
    EXPECT_EQ(timers.waiting(), 1);
    timers.advance(1.4);
    EXPECT_EQ(mark.copied(), QString());
}

TEST_F(ColourCopyMarkTest, WaitOfAMarkThatIsGoneDoesNothing)
{
    auto gone = std::make_unique<ColourCopyMark>(writer(), &timers);
    gone->press(u"hex"_s, u"#FF0000"_s);
    gone.reset();
    timers.advance(2);
    EXPECT_EQ(timers.waiting(), 0);
}

} // namespace
