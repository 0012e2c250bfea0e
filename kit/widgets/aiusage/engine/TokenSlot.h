#pragma once

#include "kit/concurrency/ScheduledWork.h"
#include "kit/concurrency/Worker.h"
#include "kit/widgets/aiusage/files/AIUsageFolderWatch.h"
#include "kit/widgets/aiusage/files/AIUsageTokenCounter.h"
#include "kit/widgets/aiusage/AIUsageTokenUse.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kit {

// The usage engine's hold on one tool's token counter: while the engine needs the tool's
// tokens the slot is active, watches the counter's folders and gathers the paths that changed
// for the next count; counts run one at a time on the counter's own queue. The engine decides
// when; the slot keeps the state of that decision. Main thread only, except the counter, which
// only tasks of `queue` touch.
class TokenSlot {
public:
    explicit TokenSlot(std::unique_ptr<AIUsageTokenCounter> counter);
    TokenSlot(const TokenSlot &) = delete;
    TokenSlot &operator=(const TokenSlot &) = delete;
    // Waits for the count or reset running on the counter's queue.
    ~TokenSlot();

    AIUsageTool tool() const { return m_counter->tool(); }
    AIUsageTokenCounter &counter() { return *m_counter; }
    Worker &queue() { return *m_queue; }

    bool isActive() const { return m_active; }
    // Becomes active with a fresh look at the whole store: the next count starts from scratch.
    // The watch is kept only when it started.
    void activate(std::unique_ptr<AIUsageFolderWatch> watch);
    // Stops watching and drops the pending count; a count already running finishes.
    void deactivate();
    bool isWatching() const { return m_watch && m_watch->isRunning(); }

    // Takes a batch of the watch: true when a count should follow. A batch the system could not
    // report path by path makes the next count start from scratch; otherwise the paths that
    // concern the counter join those gathered, and a batch of none of them asks for nothing.
    bool gather(const QStringList &paths, bool mustRescan);
    // The paths to count, none meaning from scratch; gathering starts again empty.
    std::optional<QSet<QString>> takeChanged();
    // The next count starts from scratch.
    void forgetChanged() { m_changed.reset(); }

    ScheduledWork &work() { return m_work; }
    bool reading = false;
    // Another count was asked for while one ran.
    bool again = false;
    // The token use of the last count applied.
    std::optional<AIUsageTokenUse> use;

private:
    std::unique_ptr<AIUsageTokenCounter> m_counter;
    bool m_active = false;
    std::unique_ptr<AIUsageFolderWatch> m_watch;
    std::optional<QSet<QString>> m_changed = QSet<QString>{};
    ScheduledWork m_work;
    // Last, so that it ends first: its tasks use the counter.
    std::unique_ptr<Worker> m_queue;
};

} // namespace kit
