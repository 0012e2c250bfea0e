#pragma once

#include "kit/system/ActivitySource.h"
#include "kit/foundation/EnumNames.h"
#include "kit/concurrency/Scheduler.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace kit {

// Knows whether anybody can be at the machine: while it sleeps, its displays sleep, the user's
// session is switched out or the screen is locked, periodic work should not run. The
// application makes one and hands it to whoever runs periodic work. Main thread only.
class PellmarActivity final : public QObject {
    Q_OBJECT
public:
    enum class Pause { asleep, displaysAsleep, away, locked };
    using Handler = std::function<void()>;

    // Starts paused only when a source says the screen is locked now; no handler runs for that.
    // The sources and the scheduler must outlive this object.
    PellmarActivity(const QList<ActivitySource *> &sources, Scheduler &scheduler, QObject *parent = nullptr);
    ~PellmarActivity() override;

    const std::set<Pause> &pauses() const { return m_pauses; }
    bool isActive() const { return m_pauses.empty(); }

    // Run in the order added when the last pause ends / the first pause begins. Never removed.
    void onWake(Handler handler);
    void onPause(Handler handler);

    void runUnlessPaused(const Handler &handler) const;

    // Repeating work that runs `handler` unless a pause holds; a tick during a pause is dropped,
    // not made up later. The first tick comes one interval from now; the work ends with its
    // handle or with this object. Without a tolerance it gets a fifth of the interval.
    [[nodiscard]] ScheduledWork every(double interval, std::optional<double> tolerance, Handler handler);

private:
    void handle(ActivitySource::Event event);
    void beginPause(Pause reason);
    void endPause(Pause reason);

    Scheduler &m_scheduler;
    std::set<Pause> m_pauses;
    std::vector<Handler> m_wakeHandlers;
    std::vector<Handler> m_pauseHandlers;
    std::vector<ActivitySource::Observation> m_observations;
};

template <>
struct EnumNames<PellmarActivity::Pause> {
    static constexpr std::array<std::string_view, 4> names{"asleep", "displaysAsleep", "away", "locked"};
};

} // namespace kit
