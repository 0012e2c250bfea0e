#include "platform/dbus/DBusStatusNotifierItem.h"
#include "platform/dbus/StatusNotifierItemObject.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QTest>

using platform::DBusStatusNotifierItem;
using namespace Qt::StringLiterals;

namespace {

// The desktop's status area as far as an item sees it: it writes down every registration.
class ScriptedWatcherObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
public:
    QStringList registrations;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service) { registrations.append(service); }
};

// A watcher on a connection of its own, reached through the bus like another process.
class ScriptedWatcher {
public:
    ScriptedWatcher() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"scripted-sni-watcher"_s))
    {
        m_bus.registerObject(QString(DBusStatusNotifierItem::watcherPath), &object, QDBusConnection::ExportAllSlots);
        registered = m_bus.registerService(QString(DBusStatusNotifierItem::watcherService));
    }
    ~ScriptedWatcher()
    {
        m_bus.unregisterService(QString(DBusStatusNotifierItem::watcherService));
        m_bus.unregisterObject(QString(DBusStatusNotifierItem::watcherPath));
        QDBusConnection::disconnectFromBus(u"scripted-sni-watcher"_s);
    }
    ScriptedWatcher(const ScriptedWatcher &) = delete;
    ScriptedWatcher &operator=(const ScriptedWatcher &) = delete;

    // Calls a method of the item as the status area does, without waiting for it.
    void call(const QString &service, const QString &method, const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, QString(DBusStatusNotifierItem::itemPath),
                                                              u"org.kde.StatusNotifierItem"_s, method);
        message.setArguments(arguments);
        m_bus.asyncCall(message);
    }
    QVariant property(const QString &service, const QString &name)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, QString(DBusStatusNotifierItem::itemPath),
                                                              u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        message << u"org.kde.StatusNotifierItem"_s << name;
        QDBusPendingCall pending = m_bus.asyncCall(message);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 5000))
            return {};
        const QList<QVariant> answer = pending.reply().arguments();
        return answer.isEmpty() ? QVariant() : answer.front().value<QDBusVariant>().variant();
    }
    bool serviceExists(const QString &service) const
    {
        return m_bus.interface()->isServiceRegistered(service).value();
    }

    ScriptedWatcherObject object;
    bool registered = false;

private:
    QDBusConnection m_bus;
};

} // namespace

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return item.isAvailable(); }, 5000));

    const QString service = item.serviceName();
    EXPECT_EQ(watcher->property(service, u"Title"_s).toString(), u"Pellmar Clipboard"_s);
    EXPECT_EQ(watcher->property(service, u"Category"_s).toString(), u"ApplicationStatus"_s);
    EXPECT_EQ(watcher->property(service, u"Id"_s).toString(), u"pellmar-test"_s);

    watcher->call(service, u"Activate"_s, {12, 34});
    watcher->call(service, u"SecondaryActivate"_s, {-5, 7});
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 2; }, 5000));
    EXPECT_EQ(clicks, (QList<QPoint>{{12, 34}, {-5, 7}}));

    // Withdrawn, the item's name leaves the bus; shown again, it registers again.
    item.withdraw();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watcher->serviceExists(service); }, 5000));
    item.show(QImage(), u"Pellmar Clipboard"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher->object.registrations.size() == 2; }, 5000));

    watcher.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item.isAvailable(); }, 5000));
}

TEST(DBusStatusNotifierItemDBus, IconPixmapsAreArgbInNetworkOrder)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0x80112233);
    image.setPixel(1, 0, 0xFF445566);
    const QList<platform::StatusNotifierPixmap> pixmaps = platform::StatusNotifierPixmap::fromImage(image);
    ASSERT_EQ(pixmaps.size(), 1);
    EXPECT_EQ(pixmaps[0].width, 2);
    EXPECT_EQ(pixmaps[0].height, 1);
    EXPECT_EQ(pixmaps[0].pixels, QByteArray::fromHex("80112233ff445566"));
    EXPECT_TRUE(platform::StatusNotifierPixmap::fromImage(QImage()).isEmpty());
}

#include "DBusStatusNotifierItemDBusTest.moc"
