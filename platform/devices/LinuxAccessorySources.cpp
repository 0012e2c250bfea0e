/*
 * Reports connected audio devices, input devices and battery-powered accessories by asking BlueZ
 * and UPower over D-Bus. bluezDevices reads the Bluetooth objects in one call, and audioDevices
 * and peripherals filter its result by the profiles a device offers. powerSources reads UPower's
 * devices one by one and lets powerSourceDescription translate them, adding vendor and product
 * numbers from the BlueZ device with the same address. The lists are read afresh on each request
 * and nothing is cached here. Signals carry no data onward: they only tell listeners, through
 * devicesChanged and powerSourcesChanged, that reading again is worthwhile.
 */
#include "platform/devices/LinuxAccessorySources.h"

#include "kit/widgets/devices/ConnectedDeviceSources.h"
#include "kit/widgets/monitors/PowerSourceEvents.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

using BluezObjects = QMap<QDBusObjectPath, QMap<QString, QVariantMap>>;

// A BlueZ object carries the battery interface beside the device interface only when a battery
// level is known, so the two are looked up separately.
const QString bluezDeviceInterface = QStringLiteral("org.bluez.Device1");
const QString bluezBatteryInterface = QStringLiteral("org.bluez.Battery1");
const QString dbusPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString dbusObjectManagerInterface = QStringLiteral("org.freedesktop.DBus.ObjectManager");

// UPower's device kinds by number, as the accessory category the readers know them by: the
// readers' own word where they have one (a game controller, trackpad or speaker), else UPower's.
constexpr std::array<std::string_view, 29> kUPowerKindNames{
    "unknown", "line-power", "battery",  "ups",           "monitor",         "mouse",   "keyboard", "pda",
    "phone",   "media-player", "tablet", "computer",      "Game Controller", "pen",     "Trackpad", "modem",
    "network", "headset",    "Speaker",  "headphones",    "video",           "other-audio", "remote-control", "printer",
    "scanner", "camera",     "wearable", "toy",           "bluetooth-generic"};
// The kinds from line power to UPS, 1 to 3 in the table above, form the range that
// powerSourceDescription leaves out.
constexpr uint kUPowerLinePower = 1;
constexpr uint kUPowerUps = 3;
// A value of UPower's State, not a device kind like the two constants above.
constexpr uint kUPowerCharging = 1;

// Advanced audio, headset and hands-free profiles, and LE audio; HID and HID over GATT.
constexpr std::array<std::string_view, 4> kAudioProfiles{"0000110b", "0000111e", "00001108", "0000184e"};
constexpr std::array<std::string_view, 2> kInputProfiles{"00001124", "00001812"};

// Whether one of the UUIDs belongs to one of the profiles. BlueZ gives UUIDs in full, while the
// tables hold their first eight digits, so the start is compared, in either case. An empty list
// offers nothing.
bool offersProfile(const QStringList &uuids, const auto &profiles)
{
    return std::any_of(uuids.begin(), uuids.end(), [&profiles](const QString &uuid) {
        return std::any_of(profiles.begin(), profiles.end(), [&uuid](std::string_view profile) {
            return uuid.startsWith(QLatin1StringView(profile.data(), static_cast<qsizetype>(profile.size())), Qt::CaseInsensitive);
        });
    });
}

// Names come from the devices themselves and may be long; the cut keeps at most longestName UTF-16
// units.
QString boundedName(const QString &name)
{
    return name.left(LinuxAccessorySources::longestName);
}

// D-Bus hands nested values over either decoded or still packed, by how they were sent.
template <typename T>
T unpacked(const QVariant &value)
{
    // A packed value has to be decoded by qdbus_cast, since QVariant's own conversion does not
    // look inside it. For a decoded value that does not convert, value<T>() gives a default T, so
    // a missing key reads as an empty list or map.
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<T>(value.value<QDBusArgument>());
    return value.value<T>();
}

// The text under a key, for BlueZ and UPower maps alike. The type must be exactly a string: a
// missing key holds an invalid variant and gives nothing, and a number is not turned into text.
std::optional<QString> bluezText(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// A Bluetooth address inside a native path ("/org/bluez/hci0/dev_AA_BB_…", "hid-aa:bb:…-battery"),
// not part of a longer run of hexadecimal digits.
std::optional<QString> bluetoothAddressIn(const QString &path)
{
    // Five pairs of digits with a separator, then a sixth. The groups at both ends refuse a
    // neighbouring hexadecimal digit, so a longer serial number does not yield an address cut from
    // its middle. Being static, the expression is compiled once.
    static const QRegularExpression address(QStringLiteral("(?<![0-9A-Fa-f])(?:[0-9A-Fa-f]{2}[:_-]){5}[0-9A-Fa-f]{2}(?![0-9A-Fa-f])"));
    const QRegularExpressionMatch match = address.match(path);
    if (!match.hasMatch())
        return std::nullopt;
    // "dev_AA_BB_CC_DD_EE_FF" is handed on as "AA:BB:CC:DD:EE:FF". powerSourceDescription passes
    // BlueZ's own address through the same normalizing function, so the two can be compared as
    // text.
    return kit::ConnectedDeviceSources::normalizedAddress(match.captured().replace(u'_', u':'));
}

} // namespace

LinuxAccessorySources::LinuxAccessorySources(kit::PowerSourceEvents &powerEvents, const QDBusConnection &bus, QObject *parent)
    : kit::AccessorySources(parent), m_bus(bus)
{
    // QtDBus has to know these nested maps before values of such types are exchanged; the inner
    // map is registered first because the outer one contains it.
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    qDBusRegisterMetaType<BluezObjects>();
    connect(&powerEvents, &kit::PowerSourceEvents::changed, this, &AccessorySources::powerSourcesChanged);
    // The empty path matches any object, as devices announce property changes from their own
    // paths. The slot is looked up by its text at run time, so renaming bluezSignal without
    // changing the text still compiles but leaves the signals unheard.
    m_bus.connect(QString(bluezService), QString(), dbusPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                  SLOT(bluezSignal(QDBusMessage)));
    // These two come from the object manager, which BlueZ keeps at the root path.
    for (const QString &member : {QStringLiteral("InterfacesAdded"), QStringLiteral("InterfacesRemoved")})
        m_bus.connect(QString(bluezService), QStringLiteral("/"), dbusObjectManagerInterface, member, this, SLOT(bluezSignal(QDBusMessage)));
}

// Receives all three subscribed signals and tells them apart by member name. In each, the second
// argument says what changed: a map keyed by interface for an addition, a list of interfaces for a
// removal, a map of properties for a change. A message with fewer than two arguments is ignored,
// which makes the indexing below valid.
void LinuxAccessorySources::bluezSignal(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const auto concernsDevices = [](const QStringList &interfaces) {
        return interfaces.contains(bluezDeviceInterface) || interfaces.contains(bluezBatteryInterface);
    };
    bool heard = false;
    if (message.member() == QLatin1String("InterfacesAdded")) {
        heard = concernsDevices(unpacked<QMap<QString, QVariantMap>>(arguments[1]).keys());
    } else if (message.member() == QLatin1String("InterfacesRemoved")) {
        heard = concernsDevices(unpacked<QStringList>(arguments[1]));
    } else {
        // Only what the lists show: whether a device is connected and its battery level, not
        // the signal strength and the like that change all the time.
        const QString interface = arguments[0].toString();
        const QVariantMap changed = unpacked<QVariantMap>(arguments[1]);
        // Invalidated properties are named without their new value. That is enough here, because
        // listeners read the lists again anyway.
        const QStringList invalidated = arguments.size() > 2 ? unpacked<QStringList>(arguments[2]) : QStringList();
        // The one property that matters for the interface. Any other interface gives an empty
        // name, and the signal is dropped.
        const QString property = interface == bluezDeviceInterface    ? QStringLiteral("Connected")
                                 : interface == bluezBatteryInterface ? QStringLiteral("Percentage")
                                                                      : QString();
        heard = !property.isEmpty() && (changed.contains(property) || invalidated.contains(property));
    }
    if (heard)
        Q_EMIT devicesChanged();
}

// Blocks the calling thread until the answer comes or callTimeoutMs has passed. Failure, a timeout
// included, comes back as an error message, so callers check the reply's type before they use its
// arguments.
QDBusMessage LinuxAccessorySources::call(const QDBusMessage &message) const
{
    return QDBusConnection(m_bus).call(message, QDBus::Block, callTimeoutMs);
}

// All devices BlueZ knows, connected or not; callers filter them. A failed call or an answer of
// another shape gives an empty list, the same as having no devices.
std::vector<LinuxAccessorySources::BluezDevice> LinuxAccessorySources::bluezDevices() const
{
    const QDBusMessage reply = call(QDBusMessage::createMethodCall(QString(bluezService), QStringLiteral("/"), dbusObjectManagerInterface,
                                                                   QStringLiteral("GetManagedObjects")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return {};
    const QVariant answer = reply.arguments().constFirst();
    // The signature is compared before the cast, so that the nested decoding below starts only on
    // data of exactly the expected layout: object path, then interface, then property.
    if (!answer.canConvert<QDBusArgument>() || answer.value<QDBusArgument>().currentSignature() != QLatin1String("a{oa{sa{sv}}}"))
        return {};
    std::vector<BluezDevice> devices;
    const BluezObjects objects = qdbus_cast<BluezObjects>(answer);
    for (auto object = objects.begin(); object != objects.end(); ++object) {
        const auto device = object->find(bluezDeviceInterface);
        // Adapters and other objects share the tree with the devices and lack this interface.
        if (device == object->end())
            continue;
        const std::optional<QString> address = bluezText(*device, QStringLiteral("Address"));
        if (!address)
            continue;
        // The alias comes before the name, and with neither the name is empty. Connected must be a
        // real boolean; a missing one counts as not connected.
        BluezDevice found{.address = *address,
                          .name = boundedName(bluezText(*device, QStringLiteral("Alias")).value_or(bluezText(*device, QStringLiteral("Name")).value_or(QString()))),
                          .connected = device->value(QStringLiteral("Connected")).metaType().id() == QMetaType::Bool
                                       && device->value(QStringLiteral("Connected")).toBool(),
                          .uuids = unpacked<QStringList>(device->value(QStringLiteral("UUIDs"))),
                          .modalias = bluezText(*device, QStringLiteral("Modalias")),
                          .battery = std::nullopt};
        // Without a battery interface, or with a level of another type, the battery stays unset,
        // which is different from a level of 0.
        if (const auto battery = object->find(bluezBatteryInterface); battery != object->end()) {
            const QVariant percentage = battery->value(QStringLiteral("Percentage"));
            if (percentage.metaType().id() == QMetaType::UChar)
                found.battery = percentage.value<uchar>();
        }
        devices.push_back(std::move(found));
    }
    return devices;
}

std::vector<kit::AccessorySources::AudioDevice> LinuxAccessorySources::audioDevices() const
{
    std::vector<AudioDevice> audio;
    for (const BluezDevice &device : bluezDevices()) {
        // The address serves as the uid, so two devices with the same name stay distinct.
        if (device.connected && offersProfile(device.uuids, kAudioProfiles))
            audio.push_back({.name = device.name, .uid = device.address});
    }
    return audio;
}

std::vector<QVariantMap> LinuxAccessorySources::peripherals() const
{
    std::vector<QVariantMap> found;
    for (const BluezDevice &device : bluezDevices()) {
        // A device offering both audio and input profiles appears here and in audioDevices, as the
        // two filters are independent.
        if (!device.connected || !offersProfile(device.uuids, kInputProfiles))
            continue;
        QVariantMap properties{{QStringLiteral("Product"), device.name},
                               {QStringLiteral("DeviceAddress"), device.address},
                               {QStringLiteral("Built-In"), false}};
        // The key is left out when the level is unknown, so a reader does not mistake it for an
        // empty battery.
        if (device.battery)
            properties.insert(QStringLiteral("BatteryPercent"), *device.battery);
        found.push_back(std::move(properties));
    }
    return found;
}

// Works in two passes: first the properties of all UPower devices are collected, then they are
// described. That way BlueZ is asked at most once, after it is known whether any native path holds
// a Bluetooth address.
std::vector<QVariantMap> LinuxAccessorySources::powerSources() const
{
    const QDBusMessage reply = call(QDBusMessage::createMethodCall(QString(upowerService), QStringLiteral("/org/freedesktop/UPower"),
                                                                   QString(upowerService), QStringLiteral("EnumerateDevices")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return {};
    const QList<QDBusObjectPath> paths = unpacked<QList<QDBusObjectPath>>(reply.arguments().constFirst());
    std::vector<QVariantMap> properties;
    bool namesBluetooth = false;
    for (const QDBusObjectPath &path : paths) {
        QDBusMessage ask = QDBusMessage::createMethodCall(QString(upowerService), path.path(), dbusPropertiesInterface, QStringLiteral("GetAll"));
        ask << QStringLiteral("org.freedesktop.UPower.Device");
        const QDBusMessage answer = call(ask);
        if (answer.type() == QDBusMessage::ErrorMessage && answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
            break; // A service that let one call time out is not asked again in this reading.
        // Any other failure concerns this device alone, for example one unplugged since the
        // listing, and the remaining ones are still read.
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().size() != 1)
            continue;
        properties.push_back(unpacked<QVariantMap>(answer.arguments().constFirst()));
        // Once one address was found, the short circuit spares the search in later paths.
        namesBluetooth = namesBluetooth || bluetoothAddressIn(bluezText(properties.back(), QStringLiteral("NativePath")).value_or(QString()));
    }
    // BlueZ is asked only when a source names one of its devices.
    const std::vector<BluezDevice> bluez = namesBluetooth ? bluezDevices() : std::vector<BluezDevice>{};
    std::vector<QVariantMap> descriptions;
    for (const QVariantMap &device : properties) {
        if (std::optional<QVariantMap> description = powerSourceDescription(device, bluez))
            descriptions.push_back(std::move(*description));
    }
    return descriptions;
}

// Translates one UPower device into the keys the readers expect, or gives nothing for a source
// that belongs to the computer itself. It works from its two arguments without asking the bus.
// Properties are taken only in the type they should have; most that are missing leave their key
// out instead of getting an invented value.
std::optional<QVariantMap> LinuxAccessorySources::powerSourceDescription(const QVariantMap &upowerDevice, const std::vector<BluezDevice> &bluez)
{
    const QVariant type = upowerDevice.value(QStringLiteral("Type"));
    // A missing or mistyped kind becomes 0, "unknown" in the table, and the device is still
    // described.
    const uint kind = type.metaType().id() == QMetaType::UInt ? type.toUInt() : 0;
    if ((kind >= kUPowerLinePower && kind <= kUPowerUps) || upowerDevice.value(QStringLiteral("PowerSupply")).toBool())
        return std::nullopt;

    // UPower gives levels in percent, so with a maximum of 100 the current capacity can be read as
    // a percentage.
    QVariantMap description{{QStringLiteral("Type"), QStringLiteral("Accessory Source")}, {QStringLiteral("Max Capacity"), 100}};
    if (const QVariant present = upowerDevice.value(QStringLiteral("IsPresent")); present.metaType().id() == QMetaType::Bool)
        description.insert(QStringLiteral("Is Present"), present.toBool());
    if (const std::optional<QString> model = bluezText(upowerDevice, QStringLiteral("Model")))
        description.insert(QStringLiteral("Name"), boundedName(*model));
    const QVariant percentage = upowerDevice.value(QStringLiteral("Percentage"));
    // NaN and infinities are refused here because clamping would let NaN through. A level of 49.6
    // is stored as 50, and a stray 1e300 as 1000.
    if (percentage.metaType().id() == QMetaType::Double && std::isfinite(percentage.toDouble())) {
        // Bounded before rounding, so that no level can overflow what follows.
        const double bounded = std::clamp(percentage.toDouble(), -1000.0, 1000.0);
        description.insert(QStringLiteral("Current Capacity"), static_cast<qlonglong>(std::llround(bounded)));
    }
    const QVariant state = upowerDevice.value(QStringLiteral("State"));
    description.insert(QStringLiteral("Is Charging"), state.metaType().id() == QMetaType::UInt && state.toUInt() == kUPowerCharging);
    // A kind beyond the table, as a later UPower may add, gets no category; the check also keeps
    // the index within the array.
    if (kind < kUPowerKindNames.size())
        description.insert(QStringLiteral("Accessory Category"), QString::fromLatin1(kUPowerKindNames[kind].data(),
                                                                                      static_cast<qsizetype>(kUPowerKindNames[kind].size())));

    // The address decides the transport: a native path without one is reported as USB.
    const std::optional<QString> address = bluetoothAddressIn(bluezText(upowerDevice, QStringLiteral("NativePath")).value_or(QString()));
    description.insert(QStringLiteral("Transport Type"), address ? QStringLiteral("Bluetooth") : QStringLiteral("USB"));
    // Without an address the condition is false for every candidate, so nothing is found and the
    // numbers below are left out.
    const auto device = std::find_if(bluez.begin(), bluez.end(), [&address](const BluezDevice &candidate) {
        return address && kit::ConnectedDeviceSources::normalizedAddress(candidate.address) == address;
    });
    if (device != bluez.end() && device->modalias) {
        static const QRegularExpression modalias(QStringLiteral("^(?:bluetooth|usb):v([0-9A-Fa-f]{4})p([0-9A-Fa-f]{4})"));
        // "usb:v1234pABCDd0001" gives vendor 4660 and product 43981, both read as base 16. A
        // modalias with another prefix does not match and adds neither key.
        if (const QRegularExpressionMatch match = modalias.match(*device->modalias); match.hasMatch()) {
            description.insert(QStringLiteral("Vendor ID"), match.captured(1).toLongLong(nullptr, 16));
            description.insert(QStringLiteral("Product ID"), match.captured(2).toLongLong(nullptr, 16));
        }
    }
    return description;
}

} // namespace platform
