#pragma once

#include "kit/widgets/focus/SleepInhibitors.h"

#include <QDBusConnection>
#include <QLatin1StringView>
#include <QObject>

namespace platform {

// Keeps the computer awake through the desktop's services: the display through the screen
// saver's Inhibit on the session bus (its cookie given back with UnInhibit), the system
// through logind's idle and sleep inhibitor on the system bus (held by the descriptor logind
// hands out, until that is closed). While logind's inhibitor is held, a suspend asked for by
// hand asks the user first. A missing service, an error or no answer in time is a refusal. The
// calls are sent without waiting for their answers, which come back on the caller's thread.
class LogindSleepInhibitors final : public kit::SleepInhibitors {
public:
    static constexpr QLatin1StringView screenSaverService{"org.freedesktop.ScreenSaver"};
    static constexpr QLatin1StringView screenSaverPath{"/org/freedesktop/ScreenSaver"};
    static constexpr QLatin1StringView screenSaverInterface{"org.freedesktop.ScreenSaver"};
    static constexpr QLatin1StringView logindService{"org.freedesktop.login1"};
    static constexpr QLatin1StringView logindPath{"/org/freedesktop/login1"};
    static constexpr QLatin1StringView logindInterface{"org.freedesktop.login1.Manager"};
    // How long a service may take to answer before the request counts as refused.
    static constexpr int answerMilliseconds = 3000;

    LogindSleepInhibitors(QDBusConnection sessionBus, QDBusConnection systemBus);
    // Answers still awaited are dropped; what the services grant after is given back by them
    // when this process's connection closes.
    ~LogindSleepInhibitors() override;

    void inhibit(kit::KeepAwakeMode mode, const QString &name, QObject *context, Answer answer) override;

private:
    QDBusConnection m_sessionBus;
    QDBusConnection m_systemBus;
    // The parent of the watchers of calls under way.
    QObject m_calls;
};

} // namespace platform
