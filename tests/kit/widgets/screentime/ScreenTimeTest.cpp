/*
 * Drives the ScreenTime reader with a fake clock and a generated database. Requests return at once
 * and their answers come through this thread's event loop, which awaitAnswer runs until one
 * arrives. The reader keeps day summaries for 30 seconds and the access state for 5, so the tests
 * change the file, step the clock and see whether the old or the new state is reported.
 */
#include "kit/widgets/screentime/ScreenTime.h"

#include "platform/fake/FakeClock.h"
#include "tests/kit/widgets/screentime/KnowledgeFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

using kit::MacScreenTimeAccess;
using kit::MacScreenTimeDay;
using kit::ScreenTime;
using namespace Qt::StringLiterals;

namespace {

// Answers arrive by queued call on this thread; the events are run until one came. The
// deadline only keeps a broken reader from hanging the suite.
template <typename T>
std::optional<T> awaitAnswer(const std::function<void(QObject *, ScreenTime::Answer<T>)> &ask)
{
    // The callback writes to locals of this function by reference. The context dies with them, so
    // an answer that comes after the deadline is not delivered.
    QObject context;
    bool answered = false;
    int answers = 0;
    std::optional<T> result;
    ask(&context, [&](std::optional<T> value) {
        answered = true;
        ++answers;
        result = std::move(value);
    });
    EXPECT_FALSE(answered) << "answers arrive later, never inside the call";
    const QDeadlineTimer deadline(20000);
    while (!answered && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // One more round lets a surplus answer that is already queued arrive before the count is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 1);
    return result;
}

class ScreenTimeTest : public ::testing::Test {
protected:
    ScreenTimeTest() : clock(berlinAt(2026, 3, 10, 12)) {}

    std::optional<MacScreenTimeDay> today()
    {
        return awaitAnswer<MacScreenTimeDay>([&](QObject *context, auto answer) { reader.today(context, answer); });
    }
    std::optional<QList<MacScreenTimeDay>> recent(int count)
    {
        return awaitAnswer<QList<MacScreenTimeDay>>(
            [&](QObject *context, auto answer) { reader.recentDays(count, context, answer); });
    }

    // Members are built in the order they stand here: the file exists and the clock shows noon
    // before the reader is made, and the reader is destroyed first.
    const QString path = testenv::freshFolder() + u"/knowledgeC.db";
    KnowledgeFixture fixture{path};
    platform::FakeClock clock;
    ScreenTime reader{path, clock, u"org.example.Host"_s, screenTimeZone()};
};

} // namespace

// A row added after a read shows only once the cached summary has gone stale.
TEST_F(ScreenTimeTest, SummariesAreKeptForThirtySeconds)
{
    fixture.add("com.a", berlinAt(2026, 3, 10, 9), berlinAt(2026, 3, 10, 10));
    // The reader was given this identifier as its host, so the hour does not show up in today's
    // total.
    fixture.add("org.example.Host", berlinAt(2026, 3, 10, 10), berlinAt(2026, 3, 10, 11));
    ASSERT_EQ(today()->totalSeconds, 3600);
    fixture.add("com.b", berlinAt(2026, 3, 10, 10), berlinAt(2026, 3, 10, 11));
    // At 29.9 s the entry is still fresh; the next 0.1 s makes it 30 s old, and it is read anew.
    clock.advance(29.9);
    EXPECT_EQ(today()->totalSeconds, 3600);
    clock.advance(0.1);
    EXPECT_EQ(today()->totalSeconds, 7200);

    fixture.add("com.c", berlinAt(2026, 3, 10, 11), berlinAt(2026, 3, 10, 11, 30));
    reader.clearCache();
    EXPECT_EQ(today()->totalSeconds, 9000);

    // A clock set back before the read makes the entry stale at once.
    fixture.add("com.d", berlinAt(2026, 3, 10, 8), berlinAt(2026, 3, 10, 8, 30));
    // The entry now carries a time one second in the future, which a plain check for an age under
    // 30 s would take for fresh.
    clock.advance(-1);
    EXPECT_EQ(today()->totalSeconds, 10800);
}

TEST_F(ScreenTimeTest, RecentDays)
{
    fixture.add("com.a", berlinAt(2026, 3, 4, 9), berlinAt(2026, 3, 4, 10));
    const std::optional<QList<MacScreenTimeDay>> week = recent(7);
    ASSERT_TRUE(week);
    ASSERT_EQ(week->size(), 7);
    EXPECT_EQ(week->first().day, berlinAt(2026, 3, 4));
    EXPECT_EQ(week->first().totalSeconds, 3600);
    EXPECT_EQ(week->last().day, berlinAt(2026, 3, 10));

    // Six of seven days fresh and one not cached: all seven are read again.
    clock.advance(25);
    reader.clearCache();
    // Caches 5 to 10 March. After the 15 s step below they are still fresh, while 4 March is
    // absent.
    EXPECT_TRUE(recent(6));
    fixture.add("com.a", berlinAt(2026, 3, 4, 11), berlinAt(2026, 3, 4, 12));
    fixture.add("com.a", berlinAt(2026, 3, 5, 9), berlinAt(2026, 3, 5, 10));
    clock.advance(15);
    const std::optional<QList<MacScreenTimeDay>> again = recent(7);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->first().totalSeconds, 7200);
    // The row added to 5 March shows although that day's entry was still fresh, so the missing day
    // caused a full read.
    EXPECT_EQ((*again)[1].totalSeconds, 3600);

    // The count is held between 1 and 28: 0 and -3 give today alone, 40 gives 28 days.
    for (const auto &[count, size] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{40, 28}, std::pair{28, 28}}) {
        SCOPED_TRACE(count);
        const std::optional<QList<MacScreenTimeDay>> days = recent(count);
        ASSERT_TRUE(days);
        EXPECT_EQ(days->size(), size);
        EXPECT_EQ(days->last().day, berlinAt(2026, 3, 10));
    }
}

TEST_F(ScreenTimeTest, AccessIsProbedEveryFiveSeconds)
{
    EXPECT_EQ(reader.access(), MacScreenTimeAccess::granted);
    ASSERT_TRUE(QFile::rename(path, path + u".gone"));
    clock.advance(4.9);
    EXPECT_EQ(reader.access(), MacScreenTimeAccess::granted);
    clock.advance(0.1);
    EXPECT_EQ(reader.access(), MacScreenTimeAccess::unavailable);
    ASSERT_TRUE(QFile::rename(path + u".gone", path));
    // A failed probe is kept like a successful one: the file is back, but only 1 s has passed
    // since the probe.
    clock.advance(1);
    EXPECT_EQ(reader.access(), MacScreenTimeAccess::unavailable);
    clock.advance(-2); // set back before the probe: probed again
    EXPECT_EQ(reader.access(), MacScreenTimeAccess::granted);
}

TEST_F(ScreenTimeTest, NoDatabaseMeansNoValue)
{
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(today(), std::nullopt);
    EXPECT_EQ(recent(3), std::nullopt);
    // The loader's failed probe is what `access` reports for the next 5 s.
    { KnowledgeFixture recreated(path); }
    EXPECT_EQ(reader.access(), MacScreenTimeAccess::unavailable);
    clock.advance(5);
    EXPECT_EQ(reader.access(), MacScreenTimeAccess::granted);

    const auto records = awaitAnswer<QList<kit::MacScreenTimeRecord>>([&](QObject *context, auto answer) {
        reader.records(berlinAt(2026, 3, 10), clock.now(), context, answer);
    });
    ASSERT_TRUE(records);
    EXPECT_TRUE(records->isEmpty());
    const auto streams =
        awaitAnswer<QList<kit::MacKnowledgeStream>>([&](QObject *context, auto answer) { reader.streamCounts(context, answer); });
    ASSERT_TRUE(streams);
}

TEST_F(ScreenTimeTest, AnswersSkipAContextThatIsGone)
{
    bool called = false;
    {
        QObject context;
        // The context is destroyed at the end of this block, before the event loop has run, so the
        // answer is still pending at that moment.
        reader.today(&context, [&](std::optional<MacScreenTimeDay>) { called = true; });
    }
    // Another request queued behind the first one arrives; the first one's never does.
    EXPECT_TRUE(today());
    EXPECT_FALSE(called);
}

TEST_F(ScreenTimeTest, AFutureDayIsEmptyNotMissing)
{
    const auto day = awaitAnswer<MacScreenTimeDay>(
        [&](QObject *context, auto answer) { reader.summary(berlinAt(2026, 3, 12, 9), context, answer); });
    ASSERT_TRUE(day);
    // 09:00 on the 12th is taken back to that day's midnight.
    EXPECT_EQ(day->day, berlinAt(2026, 3, 12));
    EXPECT_EQ(day->totalSeconds, 0);

    // No calendar day belongs to these values, so the answer has no value, unlike the empty
    // summary for a future day.
    for (const double seconds : {NAN, INFINITY, -INFINITY}) {
        const auto none = awaitAnswer<MacScreenTimeDay>(
            [&](QObject *context, auto answer) { reader.summary(kit::Date{seconds}, context, answer); });
        EXPECT_EQ(none, std::nullopt);
    }
}
