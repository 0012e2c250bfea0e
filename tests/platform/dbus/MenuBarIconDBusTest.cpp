#include "kit/widgets/menubar/MenuBarIcon.h"
#include "platform/dbus/DBusStatusNotifierItem.h"

#include "tests/platform/dbus/ScriptedStatusWatcher.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The icon on a real bus: shown by default, registered when the status area starts after it,
// clicked through the status area, withdrawn when the default turns it off (closing the open
// panel first) and registered again when it turns it on.
TEST(MenuBarIconDBus, FollowsTheDefaultOverTheStatusArea)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    auto defaults = kit::UserDefaults::atPath(testenv::freshFolder(u"icon"_s) + u"/host.conf"_s);
    platform::DBusStatusNotifierItem item(QDBusConnection::sessionBus(), u"pellmar-icon-test"_s);
    QStringList calls;
    double now = 10;
    kit::MenuBarIcon icon(item, defaults, QImage(16, 16, QImage::Format_ARGB32), u"Pellmar Clipboard"_s,
                          {.open = [&](QPoint at) { calls.append(u"open %1,%2"_s.arg(at.x()).arg(at.y())); },
                           .close = [&] { calls.append(u"close"_s); }},
                          {.now = [&] { return now; }, .buttonsDown = [] { return false; }, .position = [] { return QPoint(); }});
    EXPECT_TRUE(item.isShown());

    faketest::ScriptedWatcher watcher;
    ASSERT_TRUE(watcher.registered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.object.registrations.size() == 1; }, 5000));
    const QString service = item.serviceName();
    watcher.call(service, u"Activate"_s, {20, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon.clicks().isOpen(); }, 5000));
    EXPECT_EQ(calls, QStringList{u"open 20,0"_s});

    icon.setShowsIcon(false);
    EXPECT_FALSE(icon.clicks().isOpen());
    EXPECT_EQ(calls.last(), u"close"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watcher.serviceExists(service); }, 5000));
    icon.setShowsIcon(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.object.registrations.size() == 2; }, 5000));
    EXPECT_EQ(watcher.property(service, u"Title"_s).toString(), u"Pellmar Clipboard"_s);
}
