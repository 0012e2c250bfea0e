#include "platform/devices/LinuxAccessorySources.h"

#include "kit/widgets/devices/ConnectedDeviceSources.h"
#include "kit/widgets/monitors/PowerSourceEvents.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <future>
#include <limits>
#include <memory>

using platform::LinuxAccessorySources;
using kit::ConnectedDeviceSources;
using namespace Qt::StringLiterals;

namespace {

using Objects = QMap<QDBusObjectPath, QMap<QString, QVariantMap>>;

// Serves both as the BlueZ object's path and as the UPower device's NativePath, which is the link
// between the two records of the same headset.
const QString headsetPath = u"/org/bluez/hci0/dev_AA_BB_CC_DD_EE_01"_s;
// This device exists in BlueZ only; UPower does not list it.
const QString keyboardPath = u"/org/bluez/hci0/dev_AA_BB_CC_DD_EE_03"_s;
// A device is expected among the audio devices when it is connected and lists this service.
const QString audioProfile = u"0000110b-0000-1000-8000-00805f9b34fb"_s;
// The keyboard lists this service and is expected among the peripherals.
const QString hidOverGatt = u"00001812-0000-1000-8000-00805f9b34fb"_s;

// UPower's list of devices: answers the paths it holds, or never when `silent`.
class FakeUPowerManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower")
public:
    QList<QDBusObjectPath> devices;
    bool silent = false;

public Q_SLOTS:
    void EnumerateDevices()
    {
        // The slot returns nothing, and without this Qt would answer the call itself with an empty
        // reply. With it the caller gets only what is sent below, or waits for its time-out when
        // silent is set.
        setDelayedReply(true);
        if (!silent)
            connection().send(message().createReply(QVariant::fromValue(devices)));
    }
};

// One UPower device, its properties read through the standard properties interface.
class FakeUPowerDevice : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower.Device")
    Q_PROPERTY(uint Type MEMBER type)
    Q_PROPERTY(bool PowerSupply MEMBER powerSupply)
    Q_PROPERTY(QString Model MEMBER model)
    Q_PROPERTY(double Percentage MEMBER percentage)
    Q_PROPERTY(uint State MEMBER state)
    Q_PROPERTY(bool IsPresent MEMBER isPresent)
    Q_PROPERTY(QString NativePath MEMBER nativePath)
public:
    FakeUPowerDevice(uint kind, QString name, double level, QString path, bool supply = false)
        : type(kind), powerSupply(supply), model(std::move(name)), percentage(level), nativePath(std::move(path))
    {
    }

    // The properties read these fields directly, so a test can change one and the next read over
    // the bus sees the new value.
    uint type;
    bool powerSupply;
    QString model;
    double percentage;
    uint state = 2;
    bool isPresent = true;
    QString nativePath;
};

// BlueZ's object manager: answers the devices it holds, or never when `silent`.
class FakeBluez : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.ObjectManager")
public:
    // Object path, then interface name, then that interface's properties, the shape in which
    // GetManagedObjects replies.
    Objects objects;
    bool silent = false;

public Q_SLOTS:
    void GetManagedObjects()
    {
        // Works as in EnumerateDevices: no automatic reply, so silent really leaves the caller
        // waiting.
        setDelayedReply(true);
        if (!silent)
            connection().send(message().createReply(QVariant::fromValue(objects)));
    }
};

QMap<QString, QVariantMap> bluezDevice(const QString &address, const QString &alias, bool connected, const QStringList &uuids,
                                       std::optional<QString> modalias = {}, std::optional<uchar> battery = {})
{
    QMap<QString, QVariantMap> interfaces{
        {u"org.bluez.Device1"_s, {{u"Address"_s, address}, {u"Alias"_s, alias}, {u"Connected"_s, connected}, {u"UUIDs"_s, uuids}}}};
    // Without a value the key stays out of the map altogether, so the reader meets an absent
    // property and not an empty one.
    if (modalias)
        interfaces[u"org.bluez.Device1"_s].insert(u"Modalias"_s, *modalias);
    // The level is a separate interface beside Device1, and it is kept as uchar so that it travels
    // as a D-Bus byte.
    if (battery)
        interfaces.insert(u"org.bluez.Battery1"_s, {{u"Percentage"_s, QVariant::fromValue(*battery)}});
    return interfaces;
}

// UPower and BlueZ on a connection of their own: a Bluetooth headset at 40 % with Apple's
// vendor and product, a USB mouse at 55 %, the computer's battery and adapter, and BlueZ's
// headset, a BLE keyboard at 80 % and a paired speaker that is not connected.
class FakeServices {
public:
    // The name makes this a connection separate from sessionBus(), so calls between the sources
    // and the fakes pass through the bus.
    FakeServices() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-accessories"_s))
    {
        // The nested map types have to be known to QtDBus before a reply or signal carrying them
        // can be sent, the inner one as well as the outer.
        qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
        qDBusRegisterMetaType<Objects>();
        // The level of 40.4 is expected to read as 40 percent.
        add(u"headset"_s, std::make_unique<FakeUPowerDevice>(17, u"Anna's AirPods Pro"_s, 40.4, headsetPath));
        add(u"mouse"_s, std::make_unique<FakeUPowerDevice>(5, u"Cable Mouse"_s, 55, u"hid-0003:046D:C077.0001-battery"_s));
        // This battery and the adapter below set supply, which marks them as powering the
        // computer; they must not show up as accessories.
        add(u"battery"_s, std::make_unique<FakeUPowerDevice>(2, u"Laptop"_s, 90, u"BAT0"_s, true));
        add(u"adapter"_s, std::make_unique<FakeUPowerDevice>(1, QString(), 0, u"AC"_s, true));
        m_bus.registerObject(u"/org/freedesktop/UPower"_s, &upower, QDBusConnection::ExportAllSlots);

        bluez.objects[QDBusObjectPath(headsetPath)] =
            bluezDevice(u"AA:BB:CC:DD:EE:01"_s, u"Anna's AirPods Pro"_s, true, {audioProfile}, u"bluetooth:v004Cp200Ed0100"_s);
        bluez.objects[QDBusObjectPath(keyboardPath)] = bluezDevice(u"AA:BB:CC:DD:EE:03"_s, u"Travel Keyboard"_s, true, {hidOverGatt}, {}, 80);
        bluez.objects[QDBusObjectPath(u"/org/bluez/hci0/dev_AA_BB_CC_DD_EE_04"_s)] =
            bluezDevice(u"AA:BB:CC:DD:EE:04"_s, u"Kitchen Speaker"_s, false, {audioProfile});
        m_bus.registerObject(u"/"_s, &bluez, QDBusConnection::ExportAllSlots);
        // The names are taken after the objects are exported, so whoever sees a service finds its
        // objects in place. If the first name is refused, the second is not tried and registered
        // stays false, which the tests check first.
        registered = m_bus.registerService(QString(LinuxAccessorySources::upowerService))
                     && m_bus.registerService(QString(LinuxAccessorySources::bluezService));
    }
    ~FakeServices()
    {
        // Undoes the constructor with the names first, so the services are gone before their
        // objects are. The devices themselves outlive this body, as members are destroyed after
        // it.
        m_bus.unregisterService(QString(LinuxAccessorySources::upowerService));
        m_bus.unregisterService(QString(LinuxAccessorySources::bluezService));
        for (const QDBusObjectPath &path : std::as_const(upower.devices))
            m_bus.unregisterObject(path.path());
        m_bus.unregisterObject(u"/org/freedesktop/UPower"_s);
        m_bus.unregisterObject(u"/"_s);
        QDBusConnection::disconnectFromBus(u"fake-accessories"_s);
    }

    // An unknown name throws instead of adding an empty entry, as operator[] would.
    FakeUPowerDevice &device(const QString &name) { return *m_devices.at(name); }
    void send(const QString &path, const QString &interface, const QString &member, const QList<QVariant> &arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, member);
        // The arguments' types decide the signal's signature, which is why callers wrap bytes and
        // object paths with QVariant::fromValue.
        signal.setArguments(arguments);
        m_bus.send(signal);
    }

    FakeUPowerManager upower;
    FakeBluez bluez;
    bool registered = false;

private:
    void add(const QString &name, std::unique_ptr<FakeUPowerDevice> device)
    {
        const QString path = u"/org/freedesktop/UPower/devices/"_s + name;
        // Only the properties are exported. The bus keeps a plain pointer, which stays valid when
        // the unique_ptr moves into the map below, because the object itself does not move.
        m_bus.registerObject(path, device.get(), QDBusConnection::ExportAllProperties);
        upower.devices.append(QDBusObjectPath(path));
        m_devices[name] = std::move(device);
    }

    QDBusConnection m_bus;
    // Owns the devices, while upower.devices holds just their paths; add fills both together.
    std::map<QString, std::unique_ptr<FakeUPowerDevice>> m_devices;
};

// Reads on another thread, as the monitors do, while this one serves the fakes.
template <typename Read>
auto offTheMainThread(Read read)
{
    // A blocking read on this thread would stop the event loop that runs the fakes' slots, so its
    // calls would go unanswered.
    auto reading = std::async(std::launch::async, std::move(read));
    // Polls without blocking, so events are handled in between. The limit has to stay above the
    // sources' own time-out, which the silent services use up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
    // If the wait above ran out, this still blocks until the read ends, with the failure already
    // noted.
    return reading.get();
}

class LinuxAccessorySourcesDBus : public ::testing::Test {
protected:
    std::vector<ConnectedDeviceSources::BatteryReading> readings()
    {
        return offTheMainThread([this] { return ConnectedDeviceSources::accessoryReadings(sources); });
    }

    // Order matters: the services take their names before sources is built and give them up after
    // it is gone, and events has to exist before it is handed to sources.
    FakeServices services;
    kit::PowerSourceEvents events;
    LinuxAccessorySources sources{events, QDBusConnection::sessionBus()};
};

using Reading = ConnectedDeviceSources::BatteryReading;
using Part = kit::ConnectedDevice::Part;

} // namespace

TEST_F(LinuxAccessorySourcesDBus, DescribesUPowerAndBlueZDevicesAsTheReadersExpect)
{
    ASSERT_TRUE(services.registered);
    // The headset's 0x200E comes from BlueZ's Modalias, whose text holds p200E; the mouse has no
    // BlueZ record and so no number. The computer's battery and adapter are left out.
    EXPECT_EQ(readings(), (std::vector<Reading>{
                              {u"Anna's AirPods Pro"_s, Part::main, {40, false}, u"headset"_s, 0x200E, true},
                              {u"Cable Mouse"_s, Part::main, {55, false}, u"mouse"_s, std::nullopt, false},
                          }));
    // The speaker lists the same audio service but is not connected, so only the headset is
    // expected.
    EXPECT_EQ(offTheMainThread([this] { return sources.audioDevices(); }),
              (std::vector<kit::AccessorySources::AudioDevice>{{u"Anna's AirPods Pro"_s, u"AA:BB:CC:DD:EE:01"_s}}));
    EXPECT_EQ(offTheMainThread([this] { return ConnectedDeviceSources::peripherals(sources); }),
              (std::vector<ConnectedDeviceSources::Peripheral>{{u"AA:BB:CC:DD:EE:03"_s, u"Travel Keyboard"_s, 80}}));

    const std::vector<kit::ConnectedDevice> devices = offTheMainThread([this] { return ConnectedDeviceSources::read(sources); });
    // The headset is in UPower's list and in BlueZ's but counts once, under its address; with the
    // mouse and the keyboard that makes three.
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].kind, kit::ConnectedDeviceKind::airpodsPro);
    EXPECT_EQ(devices[0].id, u"AA:BB:CC:DD:EE:01"_s);
    // Without an address the id is made from the name in lower case.
    EXPECT_EQ(devices[1].id, u"name:cable mouse"_s);
    EXPECT_EQ(devices[2].kind, kit::ConnectedDeviceKind::keyboard);
}

TEST_F(LinuxAccessorySourcesDBus, AnnouncesOnlyChangesTheListsShow)
{
    ASSERT_TRUE(services.registered);
    QSignalSpy devicesChanged(&sources, &kit::AccessorySources::devicesChanged);
    QSignalSpy powerChanged(&sources, &kit::AccessorySources::powerSourcesChanged);
    const QString properties = u"org.freedesktop.DBus.Properties"_s;
    const QString manager = u"org.freedesktop.DBus.ObjectManager"_s;
    const struct {
        const char *what;
        QString path;
        QString interface;
        QString member;
        QList<QVariant> arguments;
        // How many devicesChanged announcements the signal should cause, 0 or 1.
        int heard;
    } cases[] = {
        {"signal strength", headsetPath, properties, u"PropertiesChanged"_s,
         {u"org.bluez.Device1"_s, QVariantMap{{u"RSSI"_s, QVariant::fromValue<qint16>(-50)}}, QStringList()}, 0},
        {"an adapter's property", u"/org/bluez/hci0"_s, properties, u"PropertiesChanged"_s,
         {u"org.bluez.Adapter1"_s, QVariantMap{{u"Discovering"_s, true}}, QStringList()}, 0},
        {"the headset disconnects", headsetPath, properties, u"PropertiesChanged"_s,
         {u"org.bluez.Device1"_s, QVariantMap{{u"Connected"_s, false}}, QStringList()}, 1},
        {"a battery level", keyboardPath, properties, u"PropertiesChanged"_s,
         {u"org.bluez.Battery1"_s, QVariantMap{{u"Percentage"_s, QVariant::fromValue<uchar>(79)}}, QStringList()}, 1},
        {"a device appears", u"/"_s, manager, u"InterfacesAdded"_s,
         {QVariant::fromValue(QDBusObjectPath(keyboardPath)), QVariant::fromValue(bluezDevice(u"AA:BB:CC:DD:EE:05"_s, u"Pad"_s, false, {}))}, 1},
        {"a device goes", u"/"_s, manager, u"InterfacesRemoved"_s,
         {QVariant::fromValue(QDBusObjectPath(keyboardPath)), QStringList{u"org.bluez.Device1"_s}}, 1},
        {"a media player goes", u"/"_s, manager, u"InterfacesRemoved"_s,
         {QVariant::fromValue(QDBusObjectPath(keyboardPath)), QStringList{u"org.bluez.MediaPlayer1"_s}}, 0},
    };
    // Four of the seven cases are meant to be heard, so this ends at 4.
    int expected = 0;
    for (const auto &c : cases) {
        services.send(c.path, c.interface, c.member, c.arguments);
        expected += c.heard;
    }
    // Signals arrive in order, so once the last heard one is in, every one before it was judged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return devicesChanged.count() >= expected; }, 20000));
    // The last case in the table should stay unheard, so reaching the count does not show that it
    // was handled. This further signal arrives after it, and a total of exactly 5 proves that
    // nothing was announced in excess.
    services.send(headsetPath, properties, u"PropertiesChanged"_s, {u"org.bluez.Device1"_s, QVariantMap{{u"Connected"_s, true}}, QStringList()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return devicesChanged.count() >= expected + 1; }, 20000));
    EXPECT_EQ(devicesChanged.count(), expected + 1);

    Q_EMIT events.changed();
    // The signal is passed on directly within the same thread, so it can be counted without
    // waiting.
    EXPECT_EQ(powerChanged.count(), 1);
}

TEST_F(LinuxAccessorySourcesDBus, BadValuesAndSilentServicesCostNothingButTheirOwnSource)
{
    ASSERT_TRUE(services.registered);
    // A level that is not a number makes the headset's reading drop out, so one reading is left
    // below.
    services.device(u"headset"_s).percentage = std::numeric_limits<double>::quiet_NaN();
    // Levels out of range are clamped and not dropped: this one has to read 100, and -5 further
    // down has to read 0.
    services.device(u"mouse"_s).percentage = 1e9;
    // Far longer than longestName, so the name must come back cut to exactly that length.
    services.device(u"mouse"_s).model = QString(10 * 1024, u'm');
    // The name starts with bytes that are not UTF-8 and the Modalias has no hexadecimal digits
    // where the vendor belongs; the headset still has to be listed as an audio device.
    services.bluez.objects[QDBusObjectPath(headsetPath)] =
        bluezDevice(u"AA:BB:CC:DD:EE:01"_s, QString::fromUtf8("\xff\xfe buds"), true, {audioProfile}, u"bluetooth:vZZZZ"_s);
    // A number where a list of strings belongs costs the keyboard its place among the peripherals.
    services.bluez.objects[QDBusObjectPath(keyboardPath)][u"org.bluez.Device1"_s][u"UUIDs"_s] = 7;

    std::vector<Reading> read = readings();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name.size(), LinuxAccessorySources::longestName);
    EXPECT_EQ(read[0].level.percent, 100);
    services.device(u"mouse"_s).percentage = -5;
    EXPECT_EQ(readings().at(0).level.percent, 0);
    EXPECT_EQ(offTheMainThread([this] { return sources.audioDevices(); }).size(), 1u);
    EXPECT_TRUE(offTheMainThread([this] { return sources.peripherals(); }).empty());

    // A service that never answers gives nothing after its time-out; the other still reads.
    services.bluez.silent = true;
    services.device(u"headset"_s).percentage = 40;
    read = readings();
    // The headset's level is valid again and the mouse still reads, so UPower's two readings come
    // through although BlueZ says nothing.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].appleProductID, std::nullopt);
    EXPECT_TRUE(offTheMainThread([this] { return sources.audioDevices(); }).empty());
    services.bluez.silent = false;
    // Now the other way round: UPower's readings are gone, while BlueZ answers again and lists the
    // headset.
    services.upower.silent = true;
    EXPECT_TRUE(readings().empty());
    EXPECT_EQ(offTheMainThread([this] { return sources.audioDevices(); }).size(), 1u);
}

#include "LinuxAccessorySourcesDBusTest.moc"
