/*
 * Joins the shared keep-awake session to this process's own hold on the system and shows both to
 * views. A view's request goes only to the share; its change signal then leads back to the hold,
 * so sessions begun elsewhere are followed the same way. Without a hold, the session is merely
 * shown.
 */
#include "kit/widgets/focus/qml/KeepAwakeQml.h"

#include "kit/widgets/focus/KeepAwakeHold.h"
#include "kit/widgets/focus/KeepAwakeShare.h"

namespace kit {

KeepAwakeQml::KeepAwakeQml(KeepAwakeShare &share, KeepAwakeHold *hold, QObject *parent)
    : QObject(parent), m_share(share), m_hold(hold)
{
    connect(&share, &KeepAwakeShare::sessionChanged, this, &KeepAwakeQml::follow);
    if (m_hold)
        connect(m_hold, &KeepAwakeHold::changed, this, &KeepAwakeQml::noteAnswer);
    // Takes up a session that was already running before the signal was connected.
    follow();
}

void KeepAwakeQml::follow()
{
    if (m_hold) {
        const std::optional<KeepAwakeShare::Session> &session = m_share.session();
        // An answer that comes at once is told with the session, not on its own.
        m_following = true;
        m_hold->hold(session ? std::optional(session->mode) : std::nullopt);
        m_following = false;
        m_refused = m_hold->isRefused();
    }
    Q_EMIT sessionChanged();
}

void KeepAwakeQml::noteAnswer()
{
    const bool refused = m_hold->isRefused();
    // Only an answer that arrives later and changes the outcome is told here, such as a refusal
    // after the request returned with none.
    if (m_following || refused == m_refused)
        return;
    m_refused = refused;
    Q_EMIT sessionChanged();
}

bool KeepAwakeQml::active() const
{
    return m_share.session().has_value();
}

QString KeepAwakeQml::mode() const
{
    const auto &session = m_share.session();
    return session ? SharedKeepAwake::modeText(session->mode) : QString();
}

QVariant KeepAwakeQml::minutes() const
{
    const auto &session = m_share.session();
    // An invalid QVariant reaches QML as undefined.
    return session && session->minutes ? QVariant(*session->minutes) : QVariant();
}

QVariant KeepAwakeQml::until() const
{
    const auto &session = m_share.session();
    return session && session->until ? QVariant(session->until->toDateTime()) : QVariant();
}

void KeepAwakeQml::start(int minutes, const QString &mode)
{
    // For example, 0 minutes with "system" runs until stopped, while 25 with "Display" does
    // nothing, because the name must match exactly.
    if (const std::optional<SharedKeepAwake::Mode> chosen = SharedKeepAwake::modeFromRaw(mode))
        m_share.start(minutes > 0 ? std::optional<qint64>(minutes) : std::nullopt, *chosen);
}

void KeepAwakeQml::setMode(const QString &mode)
{
    if (const std::optional<SharedKeepAwake::Mode> chosen = SharedKeepAwake::modeFromRaw(mode))
        m_share.setMode(*chosen);
}

void KeepAwakeQml::stop()
{
    m_share.stop();
}

} // namespace kit
