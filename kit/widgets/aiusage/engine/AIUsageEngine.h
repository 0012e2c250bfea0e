#pragma once

#include "kit/concurrency/Demand.h"
#include "kit/concurrency/ScheduledWork.h"
#include "kit/concurrency/Scheduler.h"
#include "kit/concurrency/Worker.h"
#include "kit/foundation/Clock.h"
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/aiusage/files/AIUsageFileWatch.h"
#include "kit/widgets/aiusage/files/AIUsageFolderWatch.h"
#include "kit/widgets/aiusage/AIUsageHome.h"
#include "kit/widgets/aiusage/engine/AIUsageReader.h"
#include "kit/widgets/aiusage/AIUsageSnapshot.h"
#include "kit/widgets/aiusage/files/AIUsageTokenCounter.h"
#include "kit/widgets/aiusage/AIUsageTool.h"
#include "kit/widgets/aiusage/engine/AIUsageCodexAsk.h"
#include "kit/widgets/aiusage/engine/AIUsageDemand.h"
#include "kit/widgets/aiusage/engine/TokenSlot.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kit {

// The one observable object a usage widget holds. Views register demands; while any view
// demands and nobody is away from the machine, the engine watches the AI tools' files, reads
// their limits once per burst of changes (one read at a time, at most one more queued), asks
// Codex for its limits at most once a minute and again just after a Codex window resets, and
// counts tokens through one slot per token counter where the demands need them. Idle (no demand
// or a pause) it holds no watch, no timer and starts no work. It publishes a new snapshot only
// when it differs from the last one.
//
// Main thread only. Reads run on the reader's queue, counts on each counter's queue and the
// Codex ask on a queue of its own; their results come back by queued call and are dropped when
// a `reset` came in between or no demand is left.
class AIUsageEngine final : public QObject {
    Q_OBJECT
public:
    using Want = AIUsageDemand;
    using MakeCounter = std::function<std::unique_ptr<AIUsageTokenCounter>(AIUsageTool, const AIUsageHome &)>;

    struct Configuration {
        // The tools the widget supports, in the order the snapshot lists the installed ones.
        QList<AIUsageTool> tools;
        // How the engine names itself to Codex's app-server.
        QString clientName;
        QString clientTitle;
        AIUsageHome home;
        // A tool's token counter over its store below `home`; the kit's own unless told.
        MakeCounter makeCounter;
    };

    // How many reads, counts and Codex asks were started, for the debug lines.
    struct Counts {
        int limits = 0;
        int tokens = 0;
        int codexAsks = 0;
        friend bool operator==(const Counts &, const Counts &) = default;
    };

    // The shortest time between two Codex asks, as each starts a Codex process.
    static constexpr double codexAskInterval = 60;
    // Codex is asked again this long after its earliest running window resets.
    static constexpr double codexResetDelay = 5;
    // Limits are read this long after a watched file changed, so a burst makes one read.
    static constexpr double changeDelay = 1;
    // Codex's sessions folder gathers changes this long, as Codex writes its log constantly.
    static constexpr double codexWatchLatency = 3;
    // A count follows this long after the last batch of changed paths.
    static constexpr double countDelay = 0.5;
    // Claude's tokens are looked at again this long after one of its windows resets.
    static constexpr double tokensCheckDelay = 1;

    // `activity`, `clock` and `scheduler` must outlive the engine. Starts nothing.
    AIUsageEngine(Configuration configuration, PellmarActivity &activity, Clock &clock, Scheduler &scheduler,
                  AIUsageCodexAsk codexAsk, QObject *parent = nullptr);
    // Of the report present and a candidate from another source, the one to keep: the candidate,
    // unless the present one has limits and is newer (an absent date counts as the distant past).
    static AIUsageReport newerReport(const std::optional<AIUsageReport> &present, const AIUsageReport &candidate);

    // Waits for the work running on the engine's queues; its results are dropped.
    ~AIUsageEngine() override;

    // Registers or replaces the demand of one view under its key; no demand removes it.
    void demand(const QString &key, std::optional<Want> want);
    // A key of its own for one view's demand: "view." and a new upper-case UUID.
    QString newDemandKey();

    // Fresh figures: the Claude files read even when they look unchanged, limits read at once,
    // Codex asked when a demand wants it (whatever the spacing), every active slot recounted
    // from scratch. With no demand or during a pause only the files' stamps are forgotten.
    void refresh();
    // The Claude files read even when they look unchanged, and limits read at once.
    void reloadLimits();
    // Forgets everything learnt: the snapshot is empty again, the counters and the reader start
    // afresh, and work still under way is dropped when it ends. Schedules nothing.
    void reset();

    const AIUsageSnapshot &snapshot() const { return m_snapshot; }
    // Set only by the host; shown in place of the snapshot while present.
    const std::optional<AIUsageSnapshot> &demo() const { return m_demo; }
    void setDemo(std::optional<AIUsageSnapshot> demo);
    // What views show.
    const AIUsageSnapshot &current() const { return m_demo ? *m_demo : m_snapshot; }
    // Four lines on the engine's state for diagnostics.
    QStringList debugLines() const;

    const Configuration &configuration() const { return m_configuration; }
    int demandCount() const { return static_cast<int>(m_demands.wants().size()); }
    // The largest token policy and whether any demand asks Codex.
    Want combinedDemand() const;
    // There is a demand and no pause.
    bool isRunning() const;
    bool isWatching() const { return m_watching; }
    bool isReadingLimits() const { return m_readingLimits; }
    // A read, a count or a Codex ask runs.
    bool isBusy() const;
    qint64 generation() const { return m_generation; }
    const Counts &counts() const { return m_counts; }
    // The tools that have a token slot, and whether a tool's slot counts now.
    QList<AIUsageTool> slotTools() const;
    bool isSlotActive(AIUsageTool tool) const;

Q_SIGNALS:
    void snapshotChanged();
    void demoChanged();

private:
    void reconcile();
    void openWatches();
    void closeWatches();
    void ensureCodexWatch();
    std::unique_ptr<AIUsageFileWatch> makeFileWatch(const QString &path);
    void scheduleLimits(double delay);
    void readLimits();
    void applyLimits(const AIUsageReaderLimits &limits, qint64 generation);
    void updateBridgeWatches(const std::optional<AIUsageStatusLineState> &state);
    void askCodex();
    void applyCodexAnswer(const std::optional<AIUsageReport> &answer, qint64 generation);
    void scheduleCodexReset();
    void publish(const AIUsageSnapshot &snapshot);
    // The tokens of a tool's slot, none without a slot or a count.
    std::optional<AIUsageTokenUse> slotUse(AIUsageTool tool) const;

    // The earliest of the limits' resets after `now`, of started windows only when asked.
    static std::optional<Date> earliestReset(const AIUsageReport &report, Date now, bool startedOnly);
    // A report of a tool whose only figures are its tokens.
    static AIUsageReport tokenReport(AIUsageTool tool, std::optional<AIUsageTokenUse> tokens);

    // The token slots' part (AIUsageEngineTokens.cpp).
    bool needsTokens(AIUsageTool tool, Date now) const;
    void updateTokenSlots();
    void scheduleTokens(AIUsageTool tool, double delay);
    void countTokens(AIUsageTool tool);
    void applyTokens(AIUsageTool tool, const AIUsageTokenUse &use, qint64 generation);
    void slotFolderChanged(AIUsageTool tool, const QStringList &paths, bool mustRescan);
    TokenSlot *slot(AIUsageTool tool) const;

    // Runs `apply` on this engine's thread once the engine's work on another thread is done,
    // unless the engine is gone by then.
    void hopBack(std::function<void(AIUsageEngine &)> apply);

    AIUsageSnapshot m_snapshot;
    std::optional<AIUsageSnapshot> m_demo;
    Configuration m_configuration;
    PellmarActivity &m_activity;
    Clock &m_clock;
    Scheduler &m_scheduler;
    AIUsageCodexAsk m_codexAsk;
    Demand<Want> m_demands;
    ScheduledWork m_tokensCheck;
    ScheduledWork m_codexReset;
    qint64 m_generation = 0;
    bool m_watching = false;
    std::unique_ptr<AIUsageFileWatch> m_configWatch;
    std::unique_ptr<AIUsageFileWatch> m_settingsWatch;
    std::unique_ptr<AIUsageFileWatch> m_bridgeWatch;
    std::unique_ptr<AIUsageFileWatch> m_seenWatch;
    std::optional<AIUsageStatusLineState> m_bridgeState;
    std::unique_ptr<AIUsageFolderWatch> m_codexWatch;
    ScheduledWork m_limitsWork;
    std::optional<QString> m_codexHint;
    bool m_readingLimits = false;
    bool m_limitsAgain = false;
    std::optional<Date> m_codexAsked;
    bool m_askingCodex = false;
    Counts m_counts;
    // Last, so that they end first, while the engine is whole: their tasks hop back to it.
    std::unique_ptr<AIUsageReader> m_reader;
    std::map<AIUsageTool, std::unique_ptr<TokenSlot>> m_slots;
    std::unique_ptr<Worker> m_codexQueue;
};

} // namespace kit
