#include "platform/session/LogindActivitySource.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

const QString propertiesInterface = u"org.freedesktop.DBus.Properties"_s;

// A short bound on every question: a service that does not answer must not keep its watcher
// around for the default 25 seconds.
constexpr int replyTimeout = 5000;

// Sends a call and hands its reply to `handle` on this thread; errors are dropped, because a
// missing service simply means that its events never come.
template <typename Reply, typename Handle>
void ask(QDBusConnection &bus, const QDBusMessage &call, QObject *context, Handle handle)
{
    if (!bus.isConnected())
        return;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, replyTimeout), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, handle = std::move(handle)] {
                         watcher->deleteLater();
                         const Reply reply = *watcher;
                         if (reply.isValid())
                             handle(reply.value());
                     });
}

} // namespace

LogindActivitySource::LogindActivitySource(QDBusConnection logindBus, QDBusConnection screenSaverBus, QObject *parent)
    : QObject(parent), m_logindBus(std::move(logindBus)), m_screenSaverBus(std::move(screenSaverBus))
{
    // Listen first, then ask, so that no change between the answer and the subscription is lost.
    if (m_logindBus.isConnected()) {
        m_logindBus.connect(logindService, logindPath, managerInterface, u"PrepareForSleep"_s, this,
                            SLOT(prepareForSleep(bool)));
        askForSession();
    }
    if (m_screenSaverBus.isConnected()) {
        m_screenSaverBus.connect(screenSaverService, screenSaverPath, screenSaverService, u"ActiveChanged"_s, this,
                                 SLOT(screenSaverActiveChanged(bool)));
        ask<QDBusPendingReply<bool>>(
            m_screenSaverBus,
            QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService, u"GetActive"_s),
            this, [this](bool active) { screenSaverActiveChanged(active); });
    }
}

LogindActivitySource::~LogindActivitySource() = default;

kit::ActivitySource::Observation LogindActivitySource::observe(Handler handler)
{
    return m_observers.add(std::move(handler));
}

void LogindActivitySource::askForSession()
{
    // "auto" is the session this process belongs to, or else the user's graphical session.
    QDBusMessage call = QDBusMessage::createMethodCall(logindService, logindPath, managerInterface, u"GetSession"_s);
    call << u"auto"_s;
    ask<QDBusPendingReply<QDBusObjectPath>>(m_logindBus, call, this,
                                            [this](const QDBusObjectPath &path) { followSession(path); });
}

void LogindActivitySource::followSession(const QDBusObjectPath &path)
{
    if (!m_sessionPath.isEmpty() || path.path().isEmpty())
        return;
    m_sessionPath = path.path();
    m_logindBus.connect(logindService, m_sessionPath, sessionInterface, u"Lock"_s, this, SLOT(sessionLocked()));
    m_logindBus.connect(logindService, m_sessionPath, sessionInterface, u"Unlock"_s, this, SLOT(sessionUnlocked()));
    m_logindBus.connect(logindService, m_sessionPath, propertiesInterface, u"PropertiesChanged"_s, this,
                        SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
    QDBusMessage call = QDBusMessage::createMethodCall(logindService, m_sessionPath, propertiesInterface, u"GetAll"_s);
    call << QString(sessionInterface);
    ask<QDBusPendingReply<QVariantMap>>(m_logindBus, call, this,
                                        [this](const QVariantMap &properties) { applySessionProperties(properties); });
}

void LogindActivitySource::prepareForSleep(bool starting)
{
    m_observers.notify(starting ? Event::willSleep : Event::didWake);
}

void LogindActivitySource::sessionLocked()
{
    setLockState(true, m_screenSaverActive);
}

void LogindActivitySource::sessionUnlocked()
{
    setLockState(false, m_screenSaverActive);
}

void LogindActivitySource::sessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                                    const QStringList &)
{
    if (interface == sessionInterface)
        applySessionProperties(changed);
}

void LogindActivitySource::screenSaverActiveChanged(bool active)
{
    setLockState(m_sessionLocked, active);
}

void LogindActivitySource::applySessionProperties(const QVariantMap &properties)
{
    // Values of the wrong type are ignored rather than read as false.
    if (const QVariant locked = properties.value(u"LockedHint"_s); locked.typeId() == QMetaType::Bool)
        setLockState(locked.toBool(), m_screenSaverActive);
    if (const QVariant active = properties.value(u"Active"_s); active.typeId() == QMetaType::Bool)
        setSessionActive(active.toBool());
}

void LogindActivitySource::setLockState(bool sessionLocked, bool screenSaverActive)
{
    const bool wasLocked = isLocked();
    m_sessionLocked = sessionLocked;
    m_screenSaverActive = screenSaverActive;
    if (isLocked() != wasLocked)
        m_observers.notify(isLocked() ? Event::screenLocked : Event::screenUnlocked);
}

void LogindActivitySource::setSessionActive(bool active)
{
    if (active == m_sessionActive)
        return;
    m_sessionActive = active;
    m_observers.notify(active ? Event::sessionDidBecomeActive : Event::sessionDidResignActive);
}

} // namespace platform
