#include "kit/widgets/focus/KeepAwakeShare.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/documents/common/SharedDocument.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/ClockChanges.h"
#include "kit/system/Brand.h"
#include "kit/system/FamilyApp.h"
#include "kit/system/PellmarActivity.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace kit {

KeepAwakeShare::KeepAwakeShare(SharedDocument<SharedKeepAwake> &document, const Clock &clock, BootTime bootTime,
                               const FamilyApp &family, Scheduler &scheduler, ClockChanges &clockChanges,
                               PellmarActivity &activity, QObject *parent)
    : QObject(parent), m_document(document), m_clock(clock), m_bootTime(std::move(bootTime)), m_family(family),
      m_scheduler(scheduler)
{
    // The document, the wake and the clock keep their handlers; each holds the share weakly
    // and does nothing once it is gone.
    const QPointer<KeepAwakeShare> self(this);
    m_document.setOnChange([self](const SharedKeepAwake &, const SharedKeepAwake &) {
        if (self)
            self->refresh();
    });
    refresh();
    activity.onWake([self] {
        if (self)
            self->refresh();
    });
    // A clock set past the end ends the session at once; one set back needs a timer for the
    // time now left.
    clockChanges.onChange([self] {
        if (!self)
            return;
        self->m_endTimer.cancel();
        self->m_endsAt.reset();
        self->refresh();
    });
}

KeepAwakeShare::~KeepAwakeShare() = default;

std::optional<Date> KeepAwakeShare::currentBoot() const
{
    return m_bootTime ? m_bootTime() : std::nullopt;
}

void KeepAwakeShare::start(std::optional<qint64> minutes, Mode mode)
{
    const Date now = m_clock.now();
    const Session session = Session::make(minutes, mode, now, currentBoot().value_or(now));
    static_cast<void>(m_document.update([&session](SharedKeepAwake &value) { value.session = session; }));
    refresh();
}

void KeepAwakeShare::setMode(Mode mode)
{
    if (!m_session || m_session->mode == mode)
        return;
    // Compared with the session as the file holds it under the lock, not with what this share
    // last published: another application may have started its own since.
    const Date startedAt = m_session->startedAt;
    static_cast<void>(m_document.update([startedAt, mode](SharedKeepAwake &value) {
        if (value.session && value.session->startedAt == startedAt)
            value.session->mode = mode;
    }));
    refresh();
}

void KeepAwakeShare::stop()
{
    static_cast<void>(m_document.update([](SharedKeepAwake &value) { value.session.reset(); }));
    refresh();
}

void KeepAwakeShare::stopIfNoOtherApp()
{
    const qint64 own = QCoreApplication::applicationPid();
    const QList<FamilyApp::Running> running = m_family.runningApps();
    const bool other = std::any_of(running.cbegin(), running.cend(), [own](const FamilyApp::Running &app) {
        return app.processId != own && app.identifier.startsWith(Brand::bundlePrefix);
    });
    if (!other && m_session)
        stop();
}

void KeepAwakeShare::refresh()
{
    std::optional<Session> found = m_document.value().session;
    if (found && !found->isLive(m_clock.now(), currentBoot())) {
        // Removed only when it is still the session that was found dead; one another
        // application started meanwhile stays.
        const Date startedAt = found->startedAt;
        static_cast<void>(m_document.update([startedAt](SharedKeepAwake &value) {
            if (value.session && value.session->startedAt == startedAt)
                value.session.reset();
        }));
        found = m_document.value().session;
        // A session that still cannot be removed (the file cannot be written) is dead all the
        // same.
        if (found && !found->isLive(m_clock.now(), currentBoot()))
            found.reset();
    }
    setEndTimer(found ? found->until : std::nullopt);
    if (found == m_session)
        return;
    m_session = found;
    Q_EMIT sessionChanged();
    if (const ChangeHandler handler = m_onChange)
        handler(m_session);
}

void KeepAwakeShare::setEndTimer(std::optional<Date> end)
{
    if (end == m_endsAt && (!end || m_endTimer.isActive()))
        return;
    m_endTimer.cancel();
    m_endsAt = end;
    if (!end)
        return;
    const double delay = std::max(0.0, end->secondsSince(m_clock.now()));
    m_endTimer = m_scheduler.after(delay + endDelay, this, [this] {
        // Dropped without forgetting the end, so a session still live sets a new timer for it.
        m_endTimer = ScheduledWork();
        refresh();
    });
}

} // namespace kit
