/*
 * Runs chooseLaunchWindow over a table of launch reasons, window settings and welcome states. A
 * login or relaunch shows nothing even when a window is wanted, and an opened launch shows nothing
 * when none is. Only then does the welcome state decide: unfinished gives the welcome window,
 * finished gives the settings.
 */
#include "kit/system/LaunchWindow.h"

#include <gtest/gtest.h>

using kit::LaunchReason;
using kit::LaunchWindow;
using kit::WelcomeState;
using kit::WindowAtLaunch;

TEST(LaunchWindow, OnlyAnOpenedLaunchThatWantsAWindowShowsOne)
{
    struct Row {
        LaunchReason reason;
        WindowAtLaunch window;
        WelcomeState welcome;
        LaunchWindow expected;
    };
    const Row rows[] = {
        {LaunchReason::login, WindowAtLaunch::open, WelcomeState::unfinished, LaunchWindow::nothing},
        {LaunchReason::relaunch, WindowAtLaunch::open, WelcomeState::finished, LaunchWindow::nothing},
        {LaunchReason::opened, WindowAtLaunch::none, WelcomeState::unfinished, LaunchWindow::nothing},
        {LaunchReason::opened, WindowAtLaunch::open, WelcomeState::unfinished, LaunchWindow::welcome},
        {LaunchReason::opened, WindowAtLaunch::open, WelcomeState::finished, LaunchWindow::settings},
    };
    // The arguments go in as welcome, window, reason, the reverse of their order in Row.
    for (const Row &row : rows)
        EXPECT_EQ(kit::chooseLaunchWindow(row.welcome, row.window, row.reason), row.expected)
            << kit::enumName(row.reason).toStdString();
    EXPECT_EQ(kit::enumName(LaunchWindow::settings), QStringLiteral("settings"));
}
