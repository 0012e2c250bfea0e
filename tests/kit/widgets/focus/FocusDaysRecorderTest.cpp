/*
 * Checks how focus sessions become totals per day and reach the shared document. The summing is
 * first tried by itself on hand-made runs; then a recorder sits between an engine and a document,
 * and a change of the engine's runs leads to a fold without the test calling the recorder. The
 * clock that counts its reads shows whether a fold was tried, since the recorder asks the time
 * only when a day's total has grown. The last tests read the result back through a second document
 * or straight from disk.
 */
#include "kit/widgets/focus/FocusDaysRecorder.h"

#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/focus/SharedFocusDays.h"
#include "tests/kit/documents/common/SharedDocumentTestSupport.h"
#include "tests/kit/widgets/focus/PomodoroSurroundings.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using kit::FocusDaysRecorder;
using kit::FocusTotal;
using kit::PomodoroEngine;
using kit::PomodoroRun;
using kit::PomodoroSession;
using kit::SharedFocusDays;

// 2024-01-03 18:40:00 UTC, the fake clock's start.
const QString today = u"2024-01-03"_s;

// The number is padded with zeros to the twelve digits of the last group, so runID(1) ends in
// 000000000001 and equal numbers give equal ids.
QUuid runID(int n)
{
    return QUuid::fromString(u"0F000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0')));
}

// The count is set apart from the list of sessions, so a run can claim more rounds than it lists,
// as a count of 30 with 24 sessions does.
PomodoroRun tallied(std::optional<QString> day, qint64 count, QList<qint64> minutes, qint64 focus = 25)
{
    PomodoroRun run = PomodoroRun::make({.focus = focus});
    run.day = std::move(day);
    run.count = count;
    for (const qint64 m : minutes)
        run.sessions.append(PomodoroSession{.end = kit::Date{726000000}, .minutes = m});
    return run;
}

// Counts how often the recorder asks the time.
class CountingClock final : public kit::Clock {
public:
    explicit CountingClock(const kit::Clock &inner) : m_inner(inner) {}
    kit::Date now() const override
    {
        ++reads;
        return m_inner.now();
    }
    QUuid newID() override { return {}; }
    mutable int reads = 0;

private:
    const kit::Clock &m_inner;
};

class FocusDaysRecorderTest : public SharedDocumentFolderTest {
protected:
    void SetUp() override
    {
        SharedDocumentFolderTest::SetUp();
        m_engine = m_world.makeEngine(u"runs"_s);
        // The document gets the plain clock, so its own reads do not show up in the recorder's
        // count.
        m_document = std::make_unique<kit::SharedDocument<SharedFocusDays>>(folder(), QString(SharedFocusDays::documentName),
                                                                             SharedFocusDays{}, m_center, m_clock);
    }

    PomodoroSurroundings m_world{m_clock};
    std::unique_ptr<PomodoroEngine> m_engine;
    std::unique_ptr<kit::SharedDocument<SharedFocusDays>> m_document;
    CountingClock m_counting{m_clock};
};

} // namespace

TEST(FocusDaysRecorder, DayTotals)
{
    struct Case {
        const char *name;
        QList<PomodoroRun> runs;
        FocusDaysRecorder::Totals totals;
    };
    // Twenty-four sessions of 25 minutes make 600 and leave six of the 30 rounds to be priced by
    // the run's focus length: 6 × 25 gives 750, a focus of 0 counts as 1 minute and gives 606, and
    // one of 500 counts as 180 and gives 1680. A session of negative length adds 0 minutes though
    // its round counts, and a sum too large stays at the largest qint64.
    const QList<qint64> full(24, 25);
    const QList<Case> cases = {
        {"sessions listed", {tallied(today, 3, {25, 25, 20})}, {{today, {70, 3}}}},
        {"rounds beyond the list", {tallied(today, 30, full)}, {{today, {750, 30}}}},
        {"a focus of 0 minutes", {tallied(today, 30, full, 0)}, {{today, {606, 30}}}},
        {"a focus of 500 minutes", {tallied(today, 30, full, 500)}, {{today, {1680, 30}}}},
        {"two runs of one day", {tallied(today, 2, {25, 25}), tallied(today, 1, {25})}, {{today, {75, 3}}}},
        {"two days", {tallied(today, 1, {25}), tallied(u"2024-01-02"_s, 1, {-5})}, {{today, {25, 1}}, {u"2024-01-02"_s, {0, 1}}}},
        {"no day or no count", {tallied(std::nullopt, 2, {25}), tallied(today, 0, {25})}, {}},
        {"counts no sum can hold", {tallied(today, std::numeric_limits<qint64>::max(), {25})},
         {{today, {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()}}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FocusDaysRecorder::dayTotals(c.runs), c.totals) << c.name;
}

TEST_F(FocusDaysRecorderTest, FoldsOnlyTotalsThatGrew)
{
    // The runs are there before the recorder is built, so its construction alone folds them: 2 ×
    // 25 minutes, with one read of the clock.
    m_engine->setRuns({{runID(1), tallied(today, 2, {25, 25})}});
    FocusDaysRecorder recorder(*m_engine, *m_document, u"app.orlanthe.a"_s, m_counting);
    EXPECT_EQ(m_counting.reads, 1);
    EXPECT_EQ(m_document->value().total(today), (FocusTotal{50, 2}));
    const qint64 revision = m_document->revision();

    // The same runs again, a pause and a change of lengths: nothing grew, so no clock and no file.
    recorder.record(m_engine->runs());
    m_engine->toggle(runID(1));
    m_engine->setMinutes(40, kit::PomodoroPhase::shortBreak, runID(1));
    EXPECT_EQ(m_counting.reads, 1);
    EXPECT_EQ(m_document->revision(), revision);

    // Removing the run lowers the totals; the document keeps what it has, and a new session is
    // folded only once the day's totals pass what was folded.
    m_engine->remove(runID(1));
    EXPECT_EQ(m_document->value().total(today), (FocusTotal{50, 2}));
    // 25 minutes in 1 round are below the 50 in 2 already folded, so the clock stays unread. The
    // next runs reach 75 in 3 and replace the tally, giving 75 rather than 125.
    m_engine->setRuns({{runID(2), tallied(today, 1, {25})}});
    EXPECT_EQ(m_counting.reads, 1);
    m_engine->setRuns({{runID(2), tallied(today, 3, {25, 25, 25})}});
    EXPECT_EQ(m_counting.reads, 2);
    EXPECT_EQ(m_document->value().total(today), (FocusTotal{75, 3}));

    // A day long gone is folded and pruned away at once, and not folded again.
    m_engine->setRuns({{runID(3), tallied(u"2023-12-01"_s, 1, {25})}});
    EXPECT_EQ(m_counting.reads, 3);
    EXPECT_EQ(recorder.recorded().value(u"2023-12-01"_s), (FocusTotal{25, 1}));
    EXPECT_EQ(m_document->value().tallies.size(), 1);
    // The empty run changes the engine's runs while 2023-12-01 keeps its total. The document no
    // longer holds that day, so it is the recorder's own memory, recorded(), that keeps it from
    // being folded at each change.
    m_engine->setRuns({{runID(3), tallied(u"2023-12-01"_s, 1, {25})}, {runID(4), PomodoroRun{}}});
    EXPECT_EQ(m_counting.reads, 3);
}

TEST_F(FocusDaysRecorderTest, FinishedFocusReachesTheDocument)
{
    FocusDaysRecorder recorder(*m_engine, *m_document, u"app.orlanthe.a"_s, m_counting);
    EXPECT_EQ(m_counting.reads, 0);
    m_engine->toggle(runID(1));
    // The focus lasts 25 × 60 = 1500 s, and the engine's alarm comes 0.05 s after its end.
    m_world.scheduler.advance(1500.05);
    EXPECT_EQ(m_document->value().tallies, (QList<SharedFocusDays::Tally>{{today, u"app.orlanthe.a"_s, 25, 1}}));
    // The folded value is there for a second process opening the document.
    const kit::SharedDocument<SharedFocusDays> other(folder(), QString(SharedFocusDays::documentName), SharedFocusDays{},
                                                     m_center, m_clock);
    EXPECT_EQ(other.value(), m_document->value());
}

TEST_F(FocusDaysRecorderTest, AStoredValueThatIsNoObjectIsMovedAsideAndStartedOver)
{
    const QString path = sharedFolder() + u"/focus-days.json"_s;
    const QByteArray unreadable = R"({"revision":3,"value":[{"day":"2024-01-03"}]})";
    writeAll(path, unreadable);
    // Opened only now, because the fixture's document was opened before the bad file was written.
    kit::SharedDocument<SharedFocusDays> document(folder(), QString(SharedFocusDays::documentName), SharedFocusDays{},
                                                  m_center, m_clock);
    EXPECT_EQ(document.value(), SharedFocusDays{});
    const QStringList aside = QDir(sharedFolder()).entryList({u"focus-days (unreadable *).json"_s});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readAll(sharedFolder() + u'/' + aside.front()), unreadable);

    m_engine->setRuns({{runID(1), tallied(today, 1, {25})}});
    // The runs are already set, so the constructor folds them, and that write puts a new file
    // under the old name.
    const FocusDaysRecorder recorder(*m_engine, document, u"app.orlanthe.a"_s, m_clock);
    const auto stored = kit::SharedFocusDays::fromJson(
        QJsonDocument::fromJson(readAll(path)).object().value(u"value"_s).toObject());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->tallies, (QList<SharedFocusDays::Tally>{{today, u"app.orlanthe.a"_s, 25, 1}}));
}
