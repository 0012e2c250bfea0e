// The usage engine's token slots: which tools' counters run for the views' demands, their folder
// watches, and the counts they bring back into the snapshot.
#include "kit/widgets/aiusage/engine/AIUsageEngine.h"

#include <QPointer>

#include <algorithm>

namespace kit {

TokenSlot *AIUsageEngine::slot(AIUsageTool tool) const
{
    const auto found = m_slots.find(tool);
    return found == m_slots.end() ? nullptr : found->second.get();
}

QList<AIUsageTool> AIUsageEngine::slotTools() const
{
    QList<AIUsageTool> tools;
    for (const auto &entry : m_slots)
        tools.append(entry.first);
    return tools;
}

bool AIUsageEngine::isSlotActive(AIUsageTool tool) const
{
    const TokenSlot *found = slot(tool);
    return found && found->isActive();
}

std::optional<AIUsageTokenUse> AIUsageEngine::slotUse(AIUsageTool tool) const
{
    const TokenSlot *found = slot(tool);
    return found ? found->use : std::nullopt;
}

// A tool counts only while the engine runs, its first look is done and the tool was found
// installed; the combined demand of the views then decides.
bool AIUsageEngine::needsTokens(AIUsageTool tool, Date now) const
{
    if (!isRunning() || !m_snapshot.looked || !m_snapshot.installed.contains(tool))
        return false;
    switch (combinedDemand().tokens) {
    case AIUsageTokenPolicy::never:
        return false;
    case AIUsageTokenPolicy::always:
        return true;
    case AIUsageTokenPolicy::whenLimitsUnknown:
        break;
    }
    // Under whenLimitsUnknown only Claude's limits are weighed; the other tools are counted
    // whatever their reports say.
    if (tool != AIUsageTool::claude)
        return true;
    // Claude's own windows, while both are known, say more than its counted tokens.
    const auto claude = m_snapshot.reports.constFind(AIUsageTool::claude);
    // One missing window is enough: with the short limit known and the long one not, Claude is
    // still counted.
    return claude == m_snapshot.reports.cend() || !claude->shortLimit(now) || !claude->longLimit(now);
}

// Brings each slot in line with needsTokens: slots newly needed get a watch and a first count,
// those no longer needed are stopped, and the rest are left alone, so it may be called again at
// any time.
void AIUsageEngine::updateTokenSlots()
{
    const Date now = m_clock.now();
    // Cancelled before anything is decided, so at most one check is pending and it fits the
    // present reports.
    m_tokensCheck.cancel();
    if (isRunning() && combinedDemand().tokens == AIUsageTokenPolicy::whenLimitsUnknown && slot(AIUsageTool::claude)
        && !needsTokens(AIUsageTool::claude, now)) {
        // When one of Claude's windows resets it stops being known, and Claude may need counting.
        const auto claude = m_snapshot.reports.constFind(AIUsageTool::claude);
        const std::optional<Date> earliest =
            claude == m_snapshot.reports.cend() ? std::nullopt : earliestReset(*claude, now, false);
        if (earliest) {
            // A reset already past would give a negative delay; the floor of one second keeps this
            // method from calling itself again without a pause.
            m_tokensCheck = m_scheduler.after(std::max(earliest->secondsSince(now) + tokensCheckDelay, 1.0), this,
                                              [this] { updateTokenSlots(); });
        }
    }
    for (auto &[tool, slot] : m_slots) {
        const bool need = needsTokens(tool, now);
        if (need && !slot->isActive()) {
            // The watch's callback may outlive the engine, so it holds a guarded pointer and does
            // nothing once the engine is gone.
            const QPointer<AIUsageEngine> self(this);
            auto watch = std::make_unique<AIUsageFolderWatch>(
                slot->counter().paths(), slot->counter().latency(), m_scheduler,
                [self, tool](const QStringList &paths, bool mustRescan) {
                    if (self)
                        self->slotFolderChanged(tool, paths, mustRescan);
                });
            // A watch that did not start is dropped here, yet the slot still becomes active and
            // gets the count scheduled below.
            slot->activate(watch->start() ? std::move(watch) : nullptr);
            scheduleTokens(tool, 0);
        } else if (!need && slot->isActive()) {
            slot->deactivate();
        }
    }
}

void AIUsageEngine::slotFolderChanged(AIUsageTool tool, const QStringList &paths, bool mustRescan)
{
    TokenSlot *found = slot(tool);
    if (found && found->gather(paths, mustRescan))
        scheduleTokens(tool, countDelay);
}

void AIUsageEngine::scheduleTokens(AIUsageTool tool, double delay)
{
    TokenSlot *found = slot(tool);
    if (!found || !found->isActive())
        return;
    // Kept in the slot so that deactivate can cancel it.
    found->work() = m_scheduler.after(delay, this, [this, tool] { countTokens(tool); });
}

void AIUsageEngine::countTokens(AIUsageTool tool)
{
    TokenSlot *found = slot(tool);
    if (!found || !found->isActive())
        return;
    // One count at a time: requests during a count only set `again`, so five of them lead to one
    // more count. The gathered paths are not taken yet and wait for that one.
    if (found->reading) {
        found->again = true;
        return;
    }
    found->reading = true;
    ++m_counts.tokens;
    // Taken before the task is posted, so paths that change while it runs land in the new set and
    // belong to the next count.
    std::optional<QSet<QString>> changed = found->takeChanged();
    // Only a tool without any result yet is shown as counting; later counts leave the snapshot
    // alone until they finish.
    if (!m_snapshot.counted.contains(tool) && !m_snapshot.counting.contains(tool)) {
        AIUsageSnapshot next = m_snapshot;
        next.counting.insert(tool);
        publish(next);
    }
    const qint64 generation = m_generation;
    // The task works on values captured here and on the counter, which outlives it because the
    // slot's destructor ends the queue first. The result hops back to the engine, with the
    // generation it was asked under.
    found->queue().post(
        [this, counter = &found->counter(), changed = std::move(changed), now = m_clock.now(), tool, generation] {
            AIUsageTokenUse use = counter->count(changed, now);
            hopBack([tool, use = std::move(use), generation](AIUsageEngine &engine) {
                engine.applyTokens(tool, use, generation);
            });
        });
}

void AIUsageEngine::applyTokens(AIUsageTool tool, const AIUsageTokenUse &use, qint64 generation)
{
    TokenSlot *found = slot(tool);
    if (!found)
        return;
    // Cleared even for a result that is then thrown away; otherwise countTokens would take the
    // slot for busy for good.
    found->reading = false;
    // A result from an earlier generation, or one that arrives when no demand is active, is not
    // published.
    if (generation == m_generation && m_demands.active()) {
        found->use = use;
        AIUsageSnapshot next = m_snapshot;
        next.counting.remove(tool);
        next.counted.insert(tool);
        if (next.installed.contains(tool)) {
            // Only the tokens of an existing report are replaced, so limits merged from the reader
            // stay; a tool without a report gets a new one.
            AIUsageReport report = next.reports.value(tool, tokenReport(tool, std::nullopt));
            report.tokens = use;
            next.reports.insert(tool, report);
        }
        publish(next);
    }
    // The flag is cleared as it is read, so one request gives one count. If the slot was
    // deactivated meanwhile, scheduleTokens drops it.
    if (std::exchange(found->again, false))
        scheduleTokens(tool, 0);
}

} // namespace kit
