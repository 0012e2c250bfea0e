/*
 * Checks a status area item over the session bus, with a scripted watcher in the desktop's place.
 * The item is shown first and registers once a watcher appears; the watcher then reads its
 * properties and calls its methods, and clicks come back through the activation handler. Calls
 * cross the bus, so the test runs the event loop until each effect shows. A last test checks the
 * icon's bytes without a bus.
 */
#include "platform/dbus/DBusStatusNotifierItem.h"
#include "platform/dbus/StatusNotifierItemObject.h"

#include "tests/platform/dbus/ScriptedStatusWatcher.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QTest>

using platform::DBusStatusNotifierItem;
using namespace Qt::StringLiterals;

using faketest::ScriptedWatcher;


TEST(DBusStatusNotifierItemDBus, RegistersWithTheWatcherAndTellsClicks)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    DBusStatusNotifierItem item(QDBusConnection::sessionBus(), u"pellmar-test"_s);
    QList<QPoint> clicks;
    item.setActivationHandler([&](QPoint point) { clicks.append(point); });
    EXPECT_FALSE(item.isAvailable());

    // Shown before any status area runs: registered when one starts.
    item.show(QImage(4, 2, QImage::Format_ARGB32), u"Pellmar Clipboard"_s);
    auto watcher = std::make_unique<ScriptedWatcher>();
    ASSERT_TRUE(watcher->registered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->object.registrations.size() == 1; }, 5000));
    EXPECT_EQ(watcher->object.registrations.front(), item.serviceName());
    // The watcher sees the registration before the item has its answer, so availability needs a
    // wait of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item.isAvailable(); }, 5000));

    // Kept as a copy, because the name is still looked for after the item is withdrawn.
    const QString service = item.serviceName();
    EXPECT_EQ(watcher->property(service, u"Title"_s).toString(), u"Pellmar Clipboard"_s);
    EXPECT_EQ(watcher->property(service, u"Category"_s).toString(), u"ApplicationStatus"_s);
    EXPECT_EQ(watcher->property(service, u"Id"_s).toString(), u"pellmar-test"_s);

    watcher->call(service, u"Activate"_s, {12, 34});
    // Both kinds of click reach the same handler, and negative coordinates pass unchanged.
    watcher->call(service, u"SecondaryActivate"_s, {-5, 7});
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 2; }, 5000));
    EXPECT_EQ(clicks, (QList<QPoint>{{12, 34}, {-5, 7}}));

    // Withdrawn, the item's name leaves the bus; shown again, it registers again.
    item.withdraw();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watcher->serviceExists(service); }, 5000));
    item.show(QImage(), u"Pellmar Clipboard"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher->object.registrations.size() == 2; }, 5000));

    // With the watcher gone from the bus, the item must notice by itself that no status area is
    // left.
    watcher.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item.isAvailable(); }, 5000));
}

TEST(DBusStatusNotifierItemDBus, IconPixmapsAreArgbInNetworkOrder)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    // Alpha comes first: 0x80112233 must give the bytes 80 11 22 33, where a little-endian machine
    // holds 33 22 11 80 in memory.
    image.setPixel(0, 0, 0x80112233);
    image.setPixel(1, 0, 0xFF445566);
    const QList<platform::StatusNotifierPixmap> pixmaps = platform::StatusNotifierPixmap::fromImage(image);
    ASSERT_EQ(pixmaps.size(), 1);
    EXPECT_EQ(pixmaps[0].width, 2);
    EXPECT_EQ(pixmaps[0].height, 1);
    EXPECT_EQ(pixmaps[0].pixels, QByteArray::fromHex("80112233ff445566"));
    EXPECT_TRUE(platform::StatusNotifierPixmap::fromImage(QImage()).isEmpty());
}
