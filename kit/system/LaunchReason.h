#pragma once

#include "kit/system/ConsoleLogin.h"
#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"
#include "kit/files/UserDefaults.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

namespace kit {

// Why this process was started. Any reason but `opened` makes a quiet launch that shows no window.
enum class LaunchReason { opened, login, relaunch };

template <>
struct EnumNames<LaunchReason> {
    static constexpr std::array<std::string_view, 3> names{"opened", "login", "relaunch"};
};

// Whether the user has the application start at login.
enum class LoginItem { disabled, enabled };
// How the desktop started this process: from its autostart entry at login, or any other way.
enum class LaunchEvent { ordinary, loginItem };

constexpr bool isQuiet(LaunchReason reason)
{
    return reason != LaunchReason::opened;
}

// Works out the launch reason once per launch from three signs: the mark the application leaves
// just before it relaunches itself, whether the desktop started it from its autostart entry, and
// how long ago the user logged in.
namespace launch {

inline constexpr QLatin1StringView relaunchMarkKey{"pellmar.launch.relaunchMarkedAt"};
// A relaunch mark counts while it is younger than this, and up to `relaunchFutureTolerance`
// ahead of now (a clock set back a little between quitting and starting again).
inline constexpr double relaunchWindow = 120;
inline constexpr double relaunchFutureTolerance = 5;
// A launch this soon after the login, with the login item on, counts as a login.
inline constexpr double loginWindow = 90;

// The desktop's session manager hands every program it starts from an autostart entry this
// variable; a program started any other way does not inherit it from us.
inline constexpr QLatin1StringView autostartVariable{"DESKTOP_AUTOSTART_ID"};

// The environment this process started with, to read the launch signs from. The autostart
// variable is taken out of the process's own environment, so no program started later (an
// opened link, a file manager) inherits it and passes for a login item.
QProcessEnvironment takeLaunchEnvironment();

// Reads the signs, removes the relaunch mark whatever it held, and decides.
LaunchReason detect(LoginItem loginItem, UserDefaults &defaults, Date now, const QProcessEnvironment &environment,
                    ConsoleLogin &consoleLogin);

// The same decision with every sign given; reads and changes nothing.
LaunchReason decide(LaunchEvent event, std::optional<Date> relaunchMark, LoginItem loginItem,
                    std::optional<Date> consoleLogin, Date now);

// Called right before the application relaunches itself.
void markRelaunch(UserDefaults &defaults, Date date);

LaunchEvent launchEvent(const QProcessEnvironment &environment);

// True when the arguments hold "-<name>" followed by yes, true or 1 (in any case).
bool launchArgumentFlag(const QStringList &arguments, const QString &name);

} // namespace launch

} // namespace kit
