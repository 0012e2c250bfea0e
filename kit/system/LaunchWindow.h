#pragma once

#include "kit/foundation/EnumNames.h"
#include "kit/system/LaunchReason.h"

namespace kit {

// The first window a launch of one of the kit's applications shows.
enum class LaunchWindow { nothing, welcome, settings };

template <>
struct EnumNames<LaunchWindow> {
    static constexpr std::array<std::string_view, 3> names{"nothing", "welcome", "settings"};
};

enum class WelcomeState { unfinished, finished };
enum class WindowAtLaunch { none, open };

// A quiet launch never shows a window.
constexpr LaunchWindow chooseLaunchWindow(WelcomeState welcome, WindowAtLaunch windowAtLaunch, LaunchReason reason)
{
    if (isQuiet(reason) || windowAtLaunch == WindowAtLaunch::none)
        return LaunchWindow::nothing;
    return welcome == WelcomeState::finished ? LaunchWindow::settings : LaunchWindow::welcome;
}

} // namespace kit
