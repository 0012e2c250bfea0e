/*
 * Works out minutes and rounds per day from pomodoro runs and merges the days that grew into a
 * shared document. Runs come from the engine's signal or from a direct call; both forms are
 * reduced to the same totals before folding. What was last folded is kept in memory, so publishing
 * unchanged runs causes no write.
 */
#include "kit/widgets/focus/FocusDaysRecorder.h"

#include "kit/documents/common/DayStamp.h"
#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/focus/SharedFocusDays.h"
#include "kit/foundation/Clock.h"

#include <QPointer>

#include <algorithm>
#include <limits>

namespace kit {

namespace {

// Overflow gives the largest value whatever the signs, so the factors must not have opposite
// signs; the count passed in is held at zero or above.
qint64 saturatingProduct(qint64 a, qint64 b)
{
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return std::numeric_limits<qint64>::max();
    return product;
}

void addRun(FocusDaysRecorder::Totals &totals, const PomodoroRun &run)
{
    // A run without a day, or without a finished round, adds nothing and creates no entry for a
    // day.
    if (!run.day || run.count <= 0)
        return;
    qint64 listed = 0;
    for (const PomodoroSession &session : run.sessions)
        listed = FocusTotal::saturatingAdd(listed, std::max<qint64>(session.minutes, 0));
    // With a count of 4, kept sessions of 25 and 20 minutes and a bounded focus of 25, two rounds
    // are unlisted: 45 + 2 * 25 gives 95 minutes and 4 rounds.
    const qint64 unlisted = std::max<qint64>(run.count - run.sessions.size(), 0);
    const qint64 focus = PomodoroLengths::bounded(run.lengths.focus);
    const qint64 minutes = FocusTotal::saturatingAdd(listed, saturatingProduct(unlisted, focus));
    totals[*run.day] += FocusTotal{.minutes = minutes, .rounds = run.count};
}

// The callable picks the run out of an entry, so a map's pairs and a list's items share one loop;
// runs of the same day add up.
template <typename Runs, typename Each>
FocusDaysRecorder::Totals totalsOf(const Runs &runs, Each each)
{
    FocusDaysRecorder::Totals totals;
    for (const auto &entry : runs)
        addRun(totals, each(entry));
    return totals;
}

} // namespace

FocusDaysRecorder::FocusDaysRecorder(PomodoroEngine &engine, SharedDocument<SharedFocusDays> &document, QString app,
                                     const Clock &clock, QObject *parent)
    : QObject(parent), m_document(document), m_app(std::move(app)), m_clock(clock)
{
    const QPointer<PomodoroEngine> source(&engine);
    connect(&engine, &PomodoroEngine::runsChanged, this, [this, source] {
        if (source)
            record(source->runs());
    });
    // Runs the engine already has would otherwise wait for its next change to be counted.
    record(engine.runs());
}

void FocusDaysRecorder::record(const PomodoroEngine::Runs &runs)
{
    fold(dayTotals(runs));
}

void FocusDaysRecorder::record(const QList<PomodoroRun> &runs)
{
    fold(dayTotals(runs));
}

FocusDaysRecorder::Totals FocusDaysRecorder::dayTotals(const PomodoroEngine::Runs &runs)
{
    return totalsOf(runs, [](const auto &entry) -> const PomodoroRun & { return entry.second; });
}

FocusDaysRecorder::Totals FocusDaysRecorder::dayTotals(const QList<PomodoroRun> &runs)
{
    return totalsOf(runs, [](const PomodoroRun &run) -> const PomodoroRun & { return run; });
}

void FocusDaysRecorder::fold(const Totals &totals)
{
    Totals grown;
    for (auto entry = totals.cbegin(); entry != totals.cend(); ++entry) {
        // A day not folded before compares against a default total. Growth in either number is
        // enough, and then the day's full total is passed on, not the difference.
        const FocusTotal before = m_recorded.value(entry.key());
        if (entry->minutes > before.minutes || entry->rounds > before.rounds)
            grown.insert(entry.key(), entry.value());
    }
    if (grown.isEmpty())
        return;
    const QString today = DayStamp::string(m_clock.now());
    // A write that failed is not tried again for the same totals: they are folded again once
    // they grow further, and the store keeps the file as it was.
    static_cast<void>(m_document.update([&](SharedFocusDays &days) { days.merge(grown, m_app, today); }));
    // Only grown days are overwritten, so days that have left the engine's runs keep their last
    // folded total.
    for (auto entry = grown.cbegin(); entry != grown.cend(); ++entry)
        m_recorded.insert(entry.key(), entry.value());
}

} // namespace kit
