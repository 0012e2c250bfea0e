#pragma once

#include "kit/system/ActivitySource.h"
#include "kit/foundation/ObserverList.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

namespace platform {

// Sleep, session and lock events from systemd-logind on the system bus and from the desktop's
// screen saver on the session bus:
//   PrepareForSleep(true/false)          -> willSleep / didWake
//   session Active false/true            -> sessionDidResignActive / sessionDidBecomeActive
//   session Lock/Unlock, LockedHint      -> screenLocked / screenUnlocked
//   org.freedesktop.ScreenSaver active   -> screenLocked / screenUnlocked
// The screen counts as locked while either logind or the screen saver says so. Nothing here
// waits for an answer: the first state arrives as events once the services reply. Without a
// bus, or without the services, no event ever comes and the screen never counts as locked.
class LogindActivitySource final : public QObject, public kit::ActivitySource {
    Q_OBJECT
public:
    static constexpr QLatin1StringView logindService{"org.freedesktop.login1"};
    static constexpr QLatin1StringView logindPath{"/org/freedesktop/login1"};
    static constexpr QLatin1StringView managerInterface{"org.freedesktop.login1.Manager"};
    static constexpr QLatin1StringView sessionInterface{"org.freedesktop.login1.Session"};
    static constexpr QLatin1StringView screenSaverService{"org.freedesktop.ScreenSaver"};
    static constexpr QLatin1StringView screenSaverPath{"/org/freedesktop/ScreenSaver"};

    // logind lives on the system bus; tests hand in a session bus with a stand-in service.
    LogindActivitySource(QDBusConnection logindBus, QDBusConnection screenSaverBus, QObject *parent = nullptr);
    ~LogindActivitySource() override;

    bool isLocked() const override { return m_sessionLocked || m_screenSaverActive; }
    [[nodiscard]] Observation observe(Handler handler) override;

private Q_SLOTS:
    void prepareForSleep(bool starting);
    void sessionLocked();
    void sessionUnlocked();
    void sessionPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);
    void screenSaverActiveChanged(bool active);

private:
    void askForSession();
    void followSession(const QDBusObjectPath &path);
    void applySessionProperties(const QVariantMap &properties);
    void setLockState(bool sessionLocked, bool screenSaverActive);
    void setSessionActive(bool active);

    QDBusConnection m_logindBus;
    QDBusConnection m_screenSaverBus;
    QString m_sessionPath;
    bool m_sessionLocked = false;
    bool m_screenSaverActive = false;
    bool m_sessionActive = true;
    kit::ObserverList<Event> m_observers;
};

} // namespace platform
