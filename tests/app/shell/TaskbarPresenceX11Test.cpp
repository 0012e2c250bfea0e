/*
 * Checks on a live X server that TaskbarPresence turns an activation policy into the skip-taskbar
 * state of the application's windows. The state is read back from outside with xprop. The window
 * manager applies such changes in its own time, so each check polls for up to five seconds.
 */
#include "app/shell/TaskbarPresence.h"

#include <QProcess>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using app::ActivationPolicy;
using namespace Qt::StringLiterals;

namespace {

// The window's EWMH states as the window manager keeps them.
QString windowStates(const QWindow &window)
{
    QProcess xprop;
    // xprop prints atoms by name, so a state can be found with a plain text search.
    xprop.start(u"xprop"_s, {u"-id"_s, QString::number(window.winId()), u"_NET_WM_STATE"_s});
    if (!xprop.waitForFinished(5000))
        return {};
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

TEST(TaskbarPresenceX11, AccessoryWindowsSkipTheTaskbar)
{
    QWindow shown;
    shown.resize(200, 120);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));

    // The first window is already open and is never adopted, so setPolicy itself must reach it.
    app::TaskbarPresence dock;
    EXPECT_EQ(dock.policy(), ActivationPolicy::regular);
    dock.setPolicy(ActivationPolicy::accessory);
    EXPECT_EQ(dock.policy(), ActivationPolicy::accessory);
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowStates(shown).contains(u"_NET_WM_STATE_SKIP_TASKBAR"_s); }, 5000));

    // A window shown later is brought in line when it is adopted.
    QWindow later;
    later.resize(200, 120);
    later.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
    dock.adopt(later);
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowStates(later).contains(u"_NET_WM_STATE_SKIP_TASKBAR"_s); }, 5000));

    dock.setPolicy(ActivationPolicy::regular);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !windowStates(shown).contains(u"_NET_WM_STATE_SKIP_TASKBAR"_s); }, 5000));
}

} // namespace
