/*
 * Power saver state and power source news are followed over a real session bus, with a fake daemon
 * in the same process. The fake sits on a named connection of its own while the tested objects use
 * the default one, so each message really crosses the bus. Everything runs on one thread, so
 * replies and signals arrive only while a spy waits.
 */
#include "platform/devices/PowerProfilesSaverMode.h"
#include "platform/devices/UPowerSourceEvents.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>

using platform::PowerProfilesSaverMode;
using namespace Qt::StringLiterals;

namespace {

// A fake power-profiles-daemon; the bus answers the properties interface from its property.
class FakeProfiles : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.hadess.PowerProfiles")
    Q_PROPERTY(QString ActiveProfile READ activeProfile)
public:
    QString activeProfile() const { return profile; }

    QString profile = u"power-saver"_s;
};

const QString fakeName = u"fake-power-services"_s;

// Asking for the same name again returns the same connection, so signals sent through here come
// from the connection that owns the service names.
QDBusConnection fakeBus()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, fakeName);
}

void announceProfile(const QString &profile)
{
    // PropertiesChanged carries the interface name, the changed values and the list of invalidated
    // names, in that order. The service name doubles as the interface name here.
    QDBusMessage signal =
        QDBusMessage::createSignal(QString(PowerProfilesSaverMode::path), u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s);
    signal << QString(PowerProfilesSaverMode::service) << QVariantMap{{u"ActiveProfile"_s, profile}} << QStringList();
    fakeBus().send(signal);
}

} // namespace

TEST(PowerProfilesSaverModeDBus, ReadsAndFollowsTheActiveProfile)
{
    FakeProfiles properties;
    QDBusConnection bus = fakeBus();
    bus.registerObject(QString(PowerProfilesSaverMode::path), &properties, QDBusConnection::ExportAllProperties);
    // The object is registered before the name is claimed, so nobody can find the service without
    // its properties.
    ASSERT_TRUE(bus.registerService(QString(PowerProfilesSaverMode::service)));
    ASSERT_TRUE(bus.registerService(QString(platform::UPowerSourceEvents::service)));

    // Built only once the service is up, so that the first read finds an answer.
    PowerProfilesSaverMode saver(QDBusConnection::sessionBus());
    platform::UPowerSourceEvents events(QDBusConnection::sessionBus());
    QSignalSpy switched(&saver, &kit::PowerSaverMode::changed);
    QSignalSpy powerChanged(&events, &kit::PowerSourceEvents::changed);
    // The first read has not been answered yet, as no event loop has run since construction, and
    // until then the mode counts as off.
    EXPECT_FALSE(saver.isOn());
    ASSERT_TRUE(switched.wait(10000));
    EXPECT_TRUE(saver.isOn());

    // The fake's own property stays "power-saver", so the mode can only turn off by taking the
    // value from the signal; reading the property again would leave it on.
    announceProfile(u"balanced"_s);
    ASSERT_TRUE(switched.wait(10000));
    EXPECT_FALSE(saver.isOn());

    // A battery's property changing on UPower is news of the power sources.
    QDBusMessage battery = QDBusMessage::createSignal(u"/org/freedesktop/UPower/devices/battery_BAT0"_s,
                                                      u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s);
    // No object is registered at the battery's path, since sending a signal doesn't need one.
    battery << u"org.freedesktop.UPower.Device"_s << QVariantMap{{u"Percentage"_s, 41.0}} << QStringList();
    fakeBus().send(battery);
    EXPECT_TRUE(powerChanged.wait(10000));

    // The names are given back so that a later test in this process can claim them.
    bus.unregisterService(QString(PowerProfilesSaverMode::service));
    bus.unregisterService(QString(platform::UPowerSourceEvents::service));
    bus.unregisterObject(QString(PowerProfilesSaverMode::path));
    QDBusConnection::disconnectFromBus(fakeName);
}

#include "PowerProfilesSaverModeDBusTest.moc"
