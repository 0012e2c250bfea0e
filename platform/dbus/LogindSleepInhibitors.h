#pragma once

#include "kit/widgets/focus/SleepInhibitors.h"

#include <QDBusConnection>
#include <QLatin1StringView>

namespace platform {

// Keeps the computer awake through the desktop's services: the display through the screen
// saver's Inhibit on the session bus (its cookie given back with UnInhibit), the system
// through logind's idle and sleep inhibitor on the system bus (held by the descriptor logind
// hands out, until that is closed). While logind's inhibitor is held, a suspend asked for by
// hand asks the user first. A missing service, an error or no answer in time is a refusal.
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

    std::unique_ptr<Inhibition> inhibit(kit::KeepAwakeMode mode, const QString &name) override;

private:
    std::unique_ptr<Inhibition> inhibitDisplay(const QString &name);
    std::unique_ptr<Inhibition> inhibitSystem(const QString &name);

    QDBusConnection m_sessionBus;
    QDBusConnection m_systemBus;
};

} // namespace platform
