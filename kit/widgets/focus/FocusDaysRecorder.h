#pragma once

#include "kit/documents/focus/FocusTotal.h"
#include "kit/widgets/focus/PomodoroEngine.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace kit {

template <typename T>
class SharedDocument;
struct SharedFocusDays;

// Folds one application's finished focus, day by day, into the shared "focus-days" document.
// It hears every change of an engine's runs, works out the day totals of their tallies, and
// folds only those that grew since it last folded: the document keeps the larger value per
// day and application, so complete totals are folded, never increments, and a session counts
// once however often the runs are published. Main thread only.
class FocusDaysRecorder final : public QObject {
    Q_OBJECT
public:
    using Totals = QHash<QString, FocusTotal>;

    // Records the engine's current runs at once, then every change of them. The document and
    // the clock must outlive the recorder; the engine only needs to live while it publishes.
    FocusDaysRecorder(PomodoroEngine &engine, SharedDocument<SharedFocusDays> &document, QString app,
                      const Clock &clock, QObject *parent = nullptr);

    void record(const PomodoroEngine::Runs &runs);
    void record(const QList<PomodoroRun> &runs);

    // Per day key, the minutes and rounds of the runs' tallies. Rounds beyond the sessions a
    // run keeps count as a full focus of its length.
    static Totals dayTotals(const PomodoroEngine::Runs &runs);
    static Totals dayTotals(const QList<PomodoroRun> &runs);

    // What this recorder last folded, per day.
    const Totals &recorded() const { return m_recorded; }

private:
    void fold(const Totals &totals);

    SharedDocument<SharedFocusDays> &m_document;
    QString m_app;
    const Clock &m_clock;
    Totals m_recorded;
};

} // namespace kit
