#pragma once

#include "kit/concurrency/ScheduledWork.h"
#include "kit/widgets/focus/SharedKeepAwake.h"

#include <QObject>

#include <functional>
#include <optional>

namespace kit {

class Clock;
class ClockChanges;
class FamilyApp;
class PellmarActivity;
class Scheduler;
template <typename T>
class SharedDocument;

// This process's view of the one keep-awake session the maker's applications share in the
// document "keepawake": it starts, changes and stops the session, voids one that ran out or
// began before the last restart, wakes itself just after the session's end, and publishes the
// session it last found live, whoever started it. It holds nothing awake itself; that is a
// KeepAwakeHold's job. Main thread only.
class KeepAwakeShare final : public QObject {
    Q_OBJECT
public:
    using Mode = SharedKeepAwake::Mode;
    using Session = SharedKeepAwake::Session;
    using BootTime = std::function<std::optional<Date>()>;
    using ChangeHandler = std::function<void(const std::optional<Session> &)>;

    // How long after the session's end its timer fires, so the end is certainly due then.
    static constexpr double endDelay = 0.1;

    // Takes over the document's change callback and refreshes once, so a live stored session is
    // published before the owner can listen: owners read `session` after making the share.
    // Everything given must outlive the share.
    KeepAwakeShare(SharedDocument<SharedKeepAwake> &document, const Clock &clock, BootTime bootTime,
                   const FamilyApp &family, Scheduler &scheduler, ClockChanges &clockChanges,
                   PellmarActivity &activity, QObject *parent = nullptr);
    ~KeepAwakeShare() override;

    const std::optional<Session> &session() const { return m_session; }
    // Told each time `session` changes, after `sessionChanged`.
    void setOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }
    // The end the timer was last set for; tests read it.
    std::optional<Date> endsAt() const { return m_endsAt; }
    bool hasEndTimer() const { return m_endTimer.isActive(); }

    // A new session from now, replacing whatever session any application runs.
    void start(std::optional<qint64> minutes, Mode mode);
    // Changes the mode of the session this share published, unless another application has
    // replaced it meanwhile.
    void setMode(Mode mode);
    void stop();
    // Stops the session unless another of the maker's applications is running.
    void stopIfNoOtherApp();
    // Takes the document's session, voids it when dead, sets the end timer and publishes.
    void refresh();

Q_SIGNALS:
    void sessionChanged();

private:
    void setEndTimer(std::optional<Date> end);
    std::optional<Date> currentBoot() const;

    SharedDocument<SharedKeepAwake> &m_document;
    const Clock &m_clock;
    BootTime m_bootTime;
    const FamilyApp &m_family;
    Scheduler &m_scheduler;
    std::optional<Session> m_session;
    ChangeHandler m_onChange;
    std::optional<Date> m_endsAt;
    ScheduledWork m_endTimer;
};

} // namespace kit
