/*
 * Runs the usage engine as a loop on its own thread. Demands and activity changes lead to
 * `reconcile`, which opens or closes the watches; the watches schedule a limits read, the reader's
 * queue performs it, and `hopBack` brings the result to `applyLimits`, which publishes a snapshot
 * and then brings watches, slots and timers in line with it. Codex asks take the same route over
 * their own queue. Each read or ask carries the generation it started under, so a result from
 * before a `reset` is recognised and dropped.
 */
#include "kit/widgets/aiusage/engine/AIUsageEngine.h"

#include "kit/widgets/aiusage/codex/AIUsageCodexLog.h"
#include "kit/widgets/aiusage/claude/AIUsageStatusLine.h"
#include "kit/widgets/aiusage/counters/AIUsageTokenCounters.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QString yesNo(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

bool isStarted(const std::unique_ptr<AIUsageFileWatch> &watch)
{
    return watch && watch->isStarted();
}

} // namespace

// Resets at or before `now` are passed over: with now at 100 and resets at 90, 160 and 130 the
// result is 130. Nothing comes back when no limit qualifies.
std::optional<Date> AIUsageEngine::earliestReset(const AIUsageReport &report, Date now, bool startedOnly)
{
    std::optional<Date> earliest;
    for (const AIUsageLimit &limit : report.limits) {
        if ((startedOnly && limit.notStarted) || !limit.resetsAt || *limit.resetsAt <= now)
            continue;
        if (!earliest || *limit.resetsAt < *earliest)
            earliest = limit.resetsAt;
    }
    return earliest;
}

AIUsageReport AIUsageEngine::tokenReport(AIUsageTool tool, std::optional<AIUsageTokenUse> tokens)
{
    AIUsageReport report;
    report.tool = tool;
    report.tokens = std::move(tokens);
    return report;
}

AIUsageEngine::AIUsageEngine(Configuration configuration, PellmarActivity &activity, Clock &clock,
                             Scheduler &scheduler, AIUsageCodexAsk codexAsk, QObject *parent)
    : QObject(parent), m_configuration(std::move(configuration)), m_activity(activity), m_clock(clock),
      m_scheduler(scheduler), m_codexAsk(std::move(codexAsk)),
      m_reader(std::make_unique<AIUsageReader>(m_configuration.home)),
      m_codexQueue(std::make_unique<Worker>(u"app.orlanthe.ai-usage.codex"_s, Worker::finish))
{
    if (!m_configuration.makeCounter)
        m_configuration.makeCounter = AIUsageTokenCounters::make;
    // A tool listed twice gets one slot, and a tool whose maker returns null gets none.
    for (const AIUsageTool tool : std::as_const(m_configuration.tools)) {
        if (m_slots.contains(tool))
            continue;
        if (std::unique_ptr<AIUsageTokenCounter> counter = m_configuration.makeCounter(tool, m_configuration.home))
            m_slots.emplace(tool, std::make_unique<TokenSlot>(std::move(counter)));
    }
    // The activity keeps its handlers for its whole life, which may be longer than ours.
    const QPointer<AIUsageEngine> self(this);
    // Wake and pause share one handler body because `reconcile` reads the activity's state itself.
    m_activity.onWake([self] {
        if (self)
            self->reconcile();
    });
    m_activity.onPause([self] {
        if (self)
            self->reconcile();
    });
}

AIUsageEngine::~AIUsageEngine()
{
    // The queues end first, while the engine is whole, as their tasks post back to it; what they
    // post is dropped with the engine.
    m_codexQueue.reset();
    m_slots.clear();
    m_reader.reset();
}

// MARK: demands

void AIUsageEngine::demand(const QString &key, std::optional<Want> want)
{
    // What the view asked before must be read ahead of `set`, which replaces or removes the entry,
    // and `asks` must be taken before `want` is moved away.
    const auto old = m_demands.wants().find(key);
    const bool askedBefore = old != m_demands.wants().end() && old->second.asksCodex;
    const bool asks = want && want->asksCodex;
    if (m_demands.set(key, std::move(want)) == DemandChange::none)
        return;
    reconcile();
    // Only a view that newly wants Codex triggers an ask here; changing just the token policy of a
    // view that already asked does not.
    if (asks && !askedBefore)
        askCodex();
}

QString AIUsageEngine::newDemandKey()
{
    return u"view."_s + m_clock.newID().toString(QUuid::WithoutBraces).toUpper();
}

AIUsageEngine::Want AIUsageEngine::combinedDemand() const
{
    Want combined;
    for (const auto &[key, demand] : m_demands.wants()) {
        // Taking the maximum relies on the policies being declared in increasing order: never and
        // always combine to always.
        combined.tokens = std::max(combined.tokens, demand.tokens);
        combined.asksCodex = combined.asksCodex || demand.asksCodex;
    }
    return combined;
}

AIUsageReport AIUsageEngine::newerReport(const std::optional<AIUsageReport> &present, const AIUsageReport &candidate)
{
    // A present report without limits gives way to any candidate, even an older one.
    if (!present || present->limits.isEmpty())
        return candidate;
    // Equal dates favour the candidate, and so do two absent ones. A present report of 10:05 beats
    // a candidate of 10:03.
    return candidate.asOf.value_or(distantPast) >= present->asOf.value_or(distantPast) ? candidate : *present;
}

bool AIUsageEngine::isBusy() const
{
    return m_readingLimits || m_askingCodex
        || std::any_of(m_slots.cbegin(), m_slots.cend(), [](const auto &entry) { return entry.second->reading; });
}

bool AIUsageEngine::isRunning() const
{
    return m_demands.active() && m_activity.isActive();
}

void AIUsageEngine::reconcile()
{
    // `m_watching` remembers the last state acted on, so repeated calls open or close nothing
    // twice.
    if (isRunning() && !m_watching) {
        openWatches();
        // Changes made while no watch was open went unseen, so opening starts with a read.
        scheduleLimits(0);
    } else if (!isRunning() && m_watching) {
        closeWatches();
    }
    // These run on every call, as a demand can change its policy or its wish for Codex without
    // starting or stopping the engine.
    updateTokenSlots();
    scheduleCodexReset();
}

// MARK: watches

std::unique_ptr<AIUsageFileWatch> AIUsageEngine::makeFileWatch(const QString &path)
{
    const QPointer<AIUsageEngine> self(this);
    auto watch = std::make_unique<AIUsageFileWatch>(path, [self] {
        if (self)
            self->scheduleLimits(changeDelay);
    });
    watch->start();
    return watch;
}

void AIUsageEngine::openWatches()
{
    m_watching = true;
    if (m_configuration.tools.contains(AIUsageTool::claude)) {
        m_configWatch = makeFileWatch(m_configuration.home.path(u".claude.json"_s));
        m_settingsWatch = makeFileWatch(m_configuration.home.path(u".claude/settings.json"_s));
    } else {
        m_configWatch.reset();
        m_settingsWatch.reset();
    }
    ensureCodexWatch();
}

void AIUsageEngine::closeWatches()
{
    m_watching = false;
    m_configWatch.reset();
    m_settingsWatch.reset();
    m_bridgeWatch.reset();
    m_seenWatch.reset();
    m_bridgeState.reset();
    m_codexWatch.reset();
    // This drops a read still waiting for its delay. One already on the reader's queue runs on and
    // reports to `applyLimits`.
    m_limitsWork.cancel();
}

void AIUsageEngine::ensureCodexWatch()
{
    if (m_codexWatch || !m_configuration.tools.contains(AIUsageTool::codex))
        return;
    const QPointer<AIUsageEngine> self(this);
    auto watch = std::make_unique<AIUsageFolderWatch>(
        QStringList{AIUsageCodexLog::sessionsFolder(m_configuration.home)}, codexWatchLatency, m_scheduler,
        [self](const QStringList &paths, bool mustRescan) {
            if (!self)
                return;
            if (!mustRescan) {
                // The log written last is the one worth reading on.
                const auto log = std::find_if(paths.crbegin(), paths.crend(),
                                              [](const QString &path) { return path.endsWith(u".jsonl"_s); });
                // Without a log among the paths an earlier hint stays until `readLimits` takes it.
                if (log != paths.crend())
                    self->m_codexHint = *log;
            }
            self->scheduleLimits(changeDelay);
        });
    // The watch is kept only once started, so after a failed start `m_codexWatch` stays null and
    // the next limits read that finds Codex installed tries again.
    if (watch->start())
        m_codexWatch = std::move(watch);
}

void AIUsageEngine::updateBridgeWatches(const std::optional<AIUsageStatusLineState> &state)
{
    if (!state || !state->connected || !m_watching) {
        m_bridgeWatch.reset();
        m_seenWatch.reset();
        m_bridgeState.reset();
        return;
    }
    // Watches are rebuilt when either is not running or when the script appeared or vanished;
    // otherwise each limits read would tear down and reopen working ones.
    const bool keep = isStarted(m_bridgeWatch) && isStarted(m_seenWatch) && m_bridgeState
        && m_bridgeState->scriptMissing == state->scriptMissing;
    if (!keep) {
        m_bridgeWatch.reset();
        m_seenWatch.reset();
        m_bridgeWatch = makeFileWatch(AIUsageStatusLine::limitsPath(m_configuration.home));
        m_seenWatch = makeFileWatch(AIUsageStatusLine::seenPath(m_configuration.home));
    }
    m_bridgeState = state;
}

// MARK: limits

void AIUsageEngine::scheduleLimits(double delay)
{
    if (!isRunning())
        return;
    // The new work takes the place of the one waiting, so changes at 0, 0.4 and 0.8 seconds give
    // one read at 1.8.
    m_limitsWork = m_scheduler.after(delay, this, [this] { readLimits(); });
}

void AIUsageEngine::hopBack(std::function<void(AIUsageEngine &)> apply)
{
    // Called on a queue's thread while the engine is whole: the engine's destructor waits for its
    // queues. The guard covers the engine going before the call arrives.
    QMetaObject::invokeMethod(
        this,
        [engine = QPointer<AIUsageEngine>(this), apply = std::move(apply)] {
            if (engine)
                apply(*engine);
        },
        Qt::QueuedConnection);
}

void AIUsageEngine::readLimits()
{
    if (!isRunning())
        return;
    // Requests during a read collapse into one flag: three of them still lead to a single further
    // read, scheduled by `applyLimits`. The hint is left alone for that read.
    if (m_readingLimits) {
        m_limitsAgain = true;
        return;
    }
    m_readingLimits = true;
    ++m_counts.limits;
    // The hint is used up by this read; the next one gets a hint only if the folder watch has set
    // a new one.
    const std::optional<QString> hint = std::exchange(m_codexHint, std::nullopt);
    const qint64 generation = m_generation;
    AIUsageReader *reader = m_reader.get();
    // The task takes copies of the tools and the hint, so the reader's thread does not touch
    // members this thread may change.
    reader->queue().post([this, reader, tools = m_configuration.tools, hint, generation] {
        AIUsageReaderLimits limits = reader->read(tools, hint);
        hopBack([limits = std::move(limits), generation](AIUsageEngine &engine) {
            engine.applyLimits(limits, generation);
        });
    });
}

void AIUsageEngine::applyLimits(const AIUsageReaderLimits &limits, qint64 generation)
{
    // Cleared before the generation check, as a dropped result must also make room for the next
    // read.
    m_readingLimits = false;
    // The test is for a demand, not for `isRunning`, so a read that ends during a pause is still
    // published.
    if (generation == m_generation && m_demands.active()) {
        AIUsageSnapshot next = m_snapshot;
        next.looked = true;
        next.installed.clear();
        // Walking the configured tools, not the found ones, gives the list its fixed order.
        for (const AIUsageTool tool : std::as_const(m_configuration.tools)) {
            if (limits.installed.contains(tool) && !next.installed.contains(tool))
                next.installed.append(tool);
        }
        next.claudeStatusLine = limits.statusLine;

        const bool hasClaude = limits.installed.contains(AIUsageTool::claude);
        if (hasClaude && limits.claude) {
            AIUsageReport claude = *limits.claude;
            // The reader's report replaces the whole entry, so the slot's tokens have to be put
            // back in or they would vanish with each read.
            claude.tokens = slotUse(AIUsageTool::claude);
            next.reports.insert(AIUsageTool::claude, claude);
        } else {
            next.reports.remove(AIUsageTool::claude);
        }

        if (limits.installed.contains(AIUsageTool::codex)) {
            next.codexChecked = true;
            const auto present = next.reports.constFind(AIUsageTool::codex);
            const std::optional<AIUsageReport> presentReport =
                present == next.reports.cend() ? std::nullopt : std::optional(*present);
            // Codex has two sources, its log and its own answer, and the newer one wins. A read
            // without a report leaves the present one standing.
            if (limits.codex)
                next.reports.insert(AIUsageTool::codex, newerReport(presentReport, *limits.codex));
            if (const auto codex = next.reports.find(AIUsageTool::codex); codex != next.reports.end())
                codex->lastActive = limits.codexLastActive;
        } else {
            next.reports.remove(AIUsageTool::codex);
        }

        for (const AIUsageTool tool : AIUsageTools::tokenOnlyTools()) {
            if (!m_configuration.tools.contains(tool))
                continue;
            // A token-only tool gets its report when first seen installed; an existing report is
            // left as it is.
            if (!limits.installed.contains(tool))
                next.reports.remove(tool);
            else if (!next.reports.contains(tool))
                next.reports.insert(tool, tokenReport(tool, slotUse(tool)));
        }

        // Publishing comes before the steps below because `scheduleCodexReset` works from
        // `m_snapshot`.
        publish(next);
        updateBridgeWatches(hasClaude ? std::optional(limits.statusLine) : std::nullopt);
        if (limits.installed.contains(AIUsageTool::codex) && m_watching)
            ensureCodexWatch();
        updateTokenSlots();
        scheduleCodexReset();
    }
    // The further read is scheduled even when this result was dropped; `scheduleLimits` ignores it
    // if the engine is not running.
    if (std::exchange(m_limitsAgain, false))
        scheduleLimits(0);
}

void AIUsageEngine::reloadLimits()
{
    // Posted ahead of the read, on the same queue, so that read finds the stamps gone. If a read
    // is under way, the one that follows it does.
    m_reader->queue().post([reader = m_reader.get()] { reader->clearStamps(); });
    scheduleLimits(0);
}

void AIUsageEngine::refresh()
{
    // Lifts the spacing between asks. An ask already under way still blocks a second one through
    // `m_askingCodex`.
    m_codexAsked.reset();
    reloadLimits();
    if (combinedDemand().asksCodex)
        askCodex();
    for (auto &[tool, slot] : m_slots) {
        if (!slot->isActive())
            continue;
        // The gathered changes are dropped first, so the count scheduled next does not limit
        // itself to them.
        slot->forgetChanged();
        scheduleTokens(tool, 0);
    }
}

void AIUsageEngine::reset()
{
    // A read posted under generation 4 that returns when this has made it 5 clears its busy flag
    // and changes nothing else.
    ++m_generation;
    m_codexAsked.reset();
    for (auto &entry : m_slots) {
        TokenSlot &slot = *entry.second;
        slot.use.reset();
        slot.forgetChanged();
        // The counter is used on its slot's queue, so its reset is posted there and takes its turn
        // behind a count already running.
        slot.queue().post([counter = &slot.counter()] { counter->reset(); });
    }
    publish(AIUsageSnapshot{});
    m_reader->queue().post([reader = m_reader.get()] {
        reader->forgetClaude();
        reader->forgetCodexLog();
    });
}

// MARK: Codex

void AIUsageEngine::askCodex()
{
    if (!isRunning() || !combinedDemand().asksCodex || m_askingCodex
        || !m_configuration.tools.contains(AIUsageTool::codex))
        return;
    const Date now = m_clock.now();
    // An ask dated in the future (the clock went back) holds off asks until the spacing is
    // cleared by a refresh or the reset timer.
    if (m_codexAsked && now.secondsSince(*m_codexAsked) < codexAskInterval)
        return;
    const std::optional<QString> codex = m_codexAsk.find ? m_codexAsk.find() : std::nullopt;
    // Returning before `m_codexAsked` is set means a missing executable does not use up the
    // spacing: the next trigger looks again at once.
    if (!codex || !m_codexAsk.ask)
        return;
    m_askingCodex = true;
    // The spacing runs from the start of an ask, not its answer: one begun at 0 and answered at 20
    // seconds allows the next at 60.
    m_codexAsked = now;
    ++m_counts.codexAsks;
    const qint64 generation = m_generation;
    m_codexQueue->post([this, ask = m_codexAsk.ask, codex = *codex, name = m_configuration.clientName,
                         title = m_configuration.clientTitle, generation] {
        std::optional<AIUsageReport> answer = ask(codex, name, title);
        hopBack([answer = std::move(answer), generation](AIUsageEngine &engine) {
            engine.applyCodexAnswer(answer, generation);
        });
    });
}

void AIUsageEngine::applyCodexAnswer(const std::optional<AIUsageReport> &answer, qint64 generation)
{
    m_askingCodex = false;
    if (generation != m_generation || !m_demands.active())
        return;
    AIUsageSnapshot next = m_snapshot;
    // Set even when Codex gave no answer, so the snapshot tells "asked without result" from "not
    // looked yet". A missing or empty answer leaves the present report in place.
    next.codexChecked = true;
    if (answer && !answer->limits.isEmpty()) {
        const auto present = next.reports.constFind(AIUsageTool::codex);
        const std::optional<AIUsageReport> presentReport =
            present == next.reports.cend() ? std::nullopt : std::optional(*present);
        AIUsageReport kept = newerReport(presentReport, *answer);
        // The last activity is carried over from the present report, since `applyLimits` takes it
        // from the log reads.
        kept.lastActive = presentReport ? presentReport->lastActive : std::nullopt;
        next.reports.insert(AIUsageTool::codex, kept);
    }
    publish(next);
    scheduleCodexReset();
}

void AIUsageEngine::scheduleCodexReset()
{
    // Cancelling first means each early return below leaves no timer behind, and a later
    // snapshot's reset time replaces the old one.
    m_codexReset.cancel();
    if (!isRunning() || !combinedDemand().asksCodex)
        return;
    const auto codex = m_snapshot.reports.constFind(AIUsageTool::codex);
    if (codex == m_snapshot.reports.cend())
        return;
    const Date now = m_clock.now();
    const std::optional<Date> earliest = earliestReset(*codex, now, true);
    if (!earliest)
        return;
    // A window that resets in 120 seconds gives an ask in 125.
    m_codexReset = m_scheduler.after(std::max(earliest->secondsSince(now) + codexResetDelay, 1.0), this, [this] {
        // Without this, an ask made less than a minute before the reset would suppress the one
        // meant to fetch the new window.
        m_codexAsked.reset();
        askCodex();
    });
}

// MARK: publishing

void AIUsageEngine::publish(const AIUsageSnapshot &snapshot)
{
    // Callers may build and publish a snapshot freely; an equal one ends here without a signal.
    if (snapshot == m_snapshot)
        return;
    // Stored before the signal, so handlers that read `snapshot` or `current` get the new figures.
    m_snapshot = snapshot;
    Q_EMIT snapshotChanged();
}

void AIUsageEngine::setDemo(std::optional<AIUsageSnapshot> demo)
{
    // The demo only covers the snapshot in `current`; `publish` keeps updating what lies beneath.
    if (demo == m_demo)
        return;
    m_demo = std::move(demo);
    Q_EMIT demoChanged();
}

QStringList AIUsageEngine::debugLines() const
{
    const Want combined = combinedDemand();
    const Date now = m_clock.now();
    QStringList slots;
    QList<AIUsageTool> ordered = slotTools();
    std::sort(ordered.begin(), ordered.end(),
              [](AIUsageTool a, AIUsageTool b) { return AIUsageTools::rawValue(a) < AIUsageTools::rawValue(b); });
    for (const AIUsageTool tool : std::as_const(ordered)) {
        // `slot` is used without a null check, which relies on `slotTools` listing only tools that
        // have one.
        slots.append(AIUsageTools::rawValue(tool) + (needsTokens(tool, now) ? u" counting"_s : u" idle"_s)
                     + u" watch "_s + yesNo(slot(tool)->isWatching()));
    }
    // The word "tokens" appears with three meanings: the combined policy in the first line, the
    // state of each slot in the third and the number of counts started in the fourth.
    return {
        u"engine demands "_s + QString::number(m_demands.wants().size()) + u" tokens "_s + enumName(combined.tokens)
            + u" asksCodex "_s + yesNo(combined.asksCodex) + u" awake "_s + yesNo(m_activity.isActive())
            + u" running "_s + yesNo(isRunning()) + u" tokensCheck "_s + yesNo(m_tokensCheck.isActive())
            + u" codexReset "_s + yesNo(m_codexReset.isActive()),
        u"watching config "_s + yesNo(isStarted(m_configWatch)) + u" settings "_s + yesNo(isStarted(m_settingsWatch))
            + u" bridge "_s + yesNo(isStarted(m_bridgeWatch)) + u" codex "_s
            + yesNo(m_codexWatch && m_codexWatch->isRunning()),
        u"tokens "_s + slots.join(u", "_s),
        u"limits "_s + QString::number(m_counts.limits) + u" tokens "_s + QString::number(m_counts.tokens)
            + u" codexAsks "_s + QString::number(m_counts.codexAsks) + u" askingCodex "_s + yesNo(m_askingCodex)
            + u" demo "_s + yesNo(m_demo.has_value()),
    };
}

} // namespace kit
