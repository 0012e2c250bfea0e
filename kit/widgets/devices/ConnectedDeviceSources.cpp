/*
 * Turns raw property maps and audio device entries into one sorted list of connected accessories.
 * Each source first passes through its own parser, which drops entries it cannot use, and merge
 * then joins what is left by name and by id. Audio routes claim a device first, input peripherals
 * second and non-Bluetooth power sources last, so an accessory seen under one name by several
 * sources is listed once. Ids can meet across sources because both sides build them with the same
 * helpers, normalizedAddress and nameIdentity.
 */
#include "kit/widgets/devices/ConnectedDeviceSources.h"

#include "kit/foundation/IcuText.h"
#include "kit/foundation/StandardOrder.h"
#include "kit/widgets/devices/AccessorySources.h"
#include "kit/widgets/devices/AccessoryValues.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

namespace kit {

namespace {

using ConnectedPart = ConnectedDevice::Part;
using ConnectedKind = ConnectedDeviceKind;

// Spaces and tabs only: the names are shown as the system gives them otherwise.
QString withoutBlanks(const QString &text)
{
    // Both ends move inwards over spaces and tabs; QString::trimmed would also take line breaks
    // and other white space. For a text of blanks alone begin reaches end and the result is empty,
    // which reading and peripheral use to reject the entry.
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool hasProduct(std::optional<qint64> productID, std::initializer_list<qint64> ids)
{
    // An absent product id matches no list, so the kind then rests on names, parts and category.
    return productID && std::find(ids.begin(), ids.end(), *productID) != ids.end();
}

bool sameDeviceName(const QString &a, const QString &b)
{
    // merge uses this one comparison both to find a device's readings and to see whether a name is
    // taken. If the two differed, a reading could lend its levels to one device and still appear
    // as a second.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasBuds(const std::map<ConnectedPart, ConnectedDevice::Level> &levels)
{
    return levels.contains(ConnectedPart::left) || levels.contains(ConnectedPart::right);
}

std::optional<QString> firstCategory(const std::vector<ConnectedDeviceSources::BatteryReading> &readings)
{
    return readings.empty() ? std::nullopt : readings.front().category;
}

bool isHexDigitOfAddress(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

QString nameIdentity(const QString &name)
{
    // The prefix keeps such an id apart from addresses and serial ids, and lower case follows the
    // same case-blind rule as sameDeviceName: "Desk Buds" and "desk buds" both give "name:desk
    // buds".
    return QStringLiteral("name:") + name.toLower();
}

} // namespace

std::vector<ConnectedDevice> ConnectedDeviceSources::read(const AccessorySources &sources)
{
    const std::vector<AudioRoute> routes = audioRoutes(sources);
    const std::vector<Peripheral> found = peripherals(sources);
    const std::vector<BatteryReading> readings = accessoryReadings(sources);
    return merge(routes, found, readings);
}

std::vector<ConnectedDeviceSources::BatteryReading> ConnectedDeviceSources::accessoryReadings(const AccessorySources &sources)
{
    std::vector<BatteryReading> readings;
    for (const QVariantMap &description : sources.powerSources()) {
        // Readings of one name are not joined here, because an accessory can send one per part;
        // levels sorts them out later.
        if (std::optional<BatteryReading> one = reading(description))
            readings.push_back(std::move(*one));
    }
    return readings;
}

std::vector<ConnectedDeviceSources::AudioRoute> ConnectedDeviceSources::audioRoutes(const AccessorySources &sources)
{
    std::vector<AudioRoute> routes;
    for (const AccessorySources::AudioDevice &device : sources.audioDevices()) {
        if (device.name.isEmpty())
            continue;
        AudioRoute route{.name = device.name, .address = device.uid ? normalizedAddress(*device.uid) : std::nullopt};
        // Two entries with addresses are the same when the addresses match, and two without when
        // the names match exactly. An entry with an address never equals one without, so both
        // pass; if they share a name, merge keeps the earlier.
        const bool taken = std::any_of(routes.begin(), routes.end(), [&route](const AudioRoute &earlier) {
            if (route.address && earlier.address)
                return *route.address == *earlier.address;
            return !route.address && !earlier.address && route.name == earlier.name;
        });
        if (!taken)
            routes.push_back(std::move(route));
    }
    return routes;
}

std::vector<ConnectedDeviceSources::Peripheral> ConnectedDeviceSources::peripherals(const AccessorySources &sources)
{
    std::vector<Peripheral> found;
    for (const QVariantMap &properties : sources.peripherals()) {
        std::optional<Peripheral> one = peripheral(properties);
        if (!one)
            continue;
        if (std::none_of(found.begin(), found.end(), [&one](const Peripheral &earlier) { return earlier.id == one->id; }))
            found.push_back(std::move(*one));
    }
    return found;
}

std::optional<ConnectedDeviceSources::BatteryReading> ConnectedDeviceSources::reading(const QVariantMap &description)
{
    if (AccessoryValues::text(description, QStringLiteral("Type")) != QStringLiteral("Accessory Source"))
        return std::nullopt;
    // Only an explicit false rejects the entry: an absent value does not compare equal to false,
    // so a source that says nothing about its presence is kept.
    if (AccessoryValues::boolean(description, QStringLiteral("Is Present")) == false)
        return std::nullopt;
    const std::optional<QString> rawName = AccessoryValues::text(description, QStringLiteral("Name"));
    const QString name = rawName ? withoutBlanks(*rawName) : QString();
    if (name.isEmpty())
        return std::nullopt;
    const std::optional<qint64> current = AccessoryValues::integer(description, QStringLiteral("Current Capacity"));
    if (!current)
        return std::nullopt;

    // Main is also the answer for an absent or unknown part name, so such a reading still gives a
    // level.
    ConnectedPart part = ConnectedPart::main;
    const QString partName = AccessoryValues::text(description, QStringLiteral("Part Identifier")).value_or(QString()).toLower();
    if (partName == QLatin1String("left"))
        part = ConnectedPart::left;
    else if (partName == QLatin1String("right"))
        part = ConnectedPart::right;
    else if (partName == QLatin1String("case"))
        part = ConnectedPart::chargingCase;

    // Product numbers are only unique within a vendor, and kind matches them without knowing the
    // vendor, so the number is kept below only for these two ids. A missing vendor equals neither.
    const std::optional<qint64> vendor = AccessoryValues::integer(description, QStringLiteral("Vendor ID"));
    const bool isApple = vendor == 1452 || vendor == 76;
    const std::optional<QString> transport = AccessoryValues::text(description, QStringLiteral("Transport Type"));
    // A missing transport counts as Bluetooth. In merge such a reading can then only lend its
    // level to an audio route or peripheral of its name, and never becomes a device of its own.
    const bool isBluetooth = !transport || transport->compare(QLatin1String("Bluetooth"), Qt::CaseInsensitive) == 0
                             || transport->compare(QLatin1String("Bluetooth LE"), Qt::CaseInsensitive) == 0;
    const int percent = AccessoryValues::percent(*current, AccessoryValues::integer(description, QStringLiteral("Max Capacity")));
    return BatteryReading{
        .name = name,
        .part = part,
        .level = {.percent = percent, .isCharging = AccessoryValues::boolean(description, QStringLiteral("Is Charging")).value_or(false)},
        .category = AccessoryValues::text(description, QStringLiteral("Accessory Category")),
        .appleProductID = isApple ? AccessoryValues::integer(description, QStringLiteral("Product ID")) : std::nullopt,
        .isBluetooth = isBluetooth};
}

std::optional<ConnectedDeviceSources::Peripheral> ConnectedDeviceSources::peripheral(const QVariantMap &properties)
{
    if (AccessoryValues::boolean(properties, QStringLiteral("Built-In")) == true)
        return std::nullopt;
    const std::optional<QString> product = AccessoryValues::text(properties, QStringLiteral("Product"));
    const QString name = product ? withoutBlanks(*product) : QString();
    if (name.isEmpty())
        return std::nullopt;
    // The id comes from the first of these that is usable: a well-formed address, the serial
    // number, the name. An address that does not normalise falls through to the serial. The
    // normalised form lets merge recognise a peripheral whose address an audio route already has.
    QString id;
    const std::optional<QString> address = AccessoryValues::text(properties, QStringLiteral("DeviceAddress"));
    if (std::optional<QString> normalized = address ? normalizedAddress(*address) : std::nullopt)
        id = *normalized;
    else if (const std::optional<QString> serial = AccessoryValues::text(properties, QStringLiteral("SerialNumber")))
        id = QStringLiteral("serial:") + *serial;
    else
        id = nameIdentity(name);
    std::optional<int> percent;
    // Clamped while still 64 bits wide, so that a huge value cannot wrap when narrowed to int: 130
    // gives 100 and -5 gives 0.
    if (const std::optional<qint64> battery = AccessoryValues::integer(properties, QStringLiteral("BatteryPercent")))
        percent = static_cast<int>(std::clamp<qint64>(*battery, 0, 100));
    return Peripheral{.id = id, .name = name, .percent = percent};
}

std::optional<QString> ConnectedDeviceSources::normalizedAddress(QStringView text)
{
    static const QRegularExpression separators(QStringLiteral("[-:]"));
    // Six pairs and five separators make 17 characters, and whatever follows is ignored:
    // "aa-bb-cc-dd-ee-ff:output" becomes "AA:BB:CC:DD:EE:FF". Skipping empty pieces does not let a
    // doubled separator through, since it pushes a digit past the cut and leaves the last piece
    // too short.
    const QStringList pieces = text.left(17).toString().split(separators, Qt::SkipEmptyParts);
    if (pieces.size() != 6)
        return std::nullopt;
    for (const QString &piece : pieces) {
        if (piece.size() != 2 || !std::all_of(piece.begin(), piece.end(), [](QChar c) { return isHexDigitOfAddress(c); }))
            return std::nullopt;
    }
    return pieces.join(u':').toUpper();
}

ConnectedDeviceKind ConnectedDeviceSources::kind(const QString &name, const std::optional<QString> &category, std::optional<qint64> productID,
                                                 bool hasBudParts)
{
    // The tests run from the narrow to the broad and the first match wins, so their order matters.
    // "Beats Studio Buds" contains "studio buds", "beats" and "buds", and must be caught before
    // the last two; "AirPods Pro" would likewise be taken by the plain "airpods" test. The product
    // id recognises a renamed accessory: "Kitchen" with 0x2014 is still airpodsPro.
    const QString lowered = name.toLower();
    const auto has = [&lowered](const char *word) { return lowered.contains(QLatin1String(word)); };
    if (has("airpods pro") || hasProduct(productID, {0x200E, 0x2014, 0x2024}))
        return ConnectedKind::airpodsPro;
    if (has("airpods max") || hasProduct(productID, {0x200A, 0x201F}))
        return ConnectedKind::airpodsMax;
    if (has("airpods 4") || hasProduct(productID, {0x2019, 0x201B}))
        return ConnectedKind::airpods4;
    if (has("airpods (3") || has("airpods 3") || hasProduct(productID, {0x2013}))
        return ConnectedKind::airpods3;
    if (has("airpods") || hasProduct(productID, {0x2002, 0x200F}))
        return ConnectedKind::airpods;
    if (has("powerbeats pro") || hasProduct(productID, {0x200B}))
        return ConnectedKind::powerbeatsPro;
    if (has("studio buds") || hasProduct(productID, {0x2011, 0x2016}))
        return ConnectedKind::studioBuds;
    if (has("fit pro") || hasProduct(productID, {0x2012}))
        return ConnectedKind::fitPro;
    if (has("powerbeats"))
        return ConnectedKind::powerbeats;
    if (has("beats") || hasProduct(productID, {0x2006, 0x2009, 0x200C, 0x2017}))
        return ConnectedKind::beatsHeadphones;
    // Reached only when no model above matched, so left or right parts turn an unknown brand into
    // earbuds without hiding a more exact answer.
    if (hasBudParts || has("buds"))
        return ConnectedKind::earbuds;
    // The value accessory means that peripheralKind recognised nothing, so the search goes on
    // instead of returning it.
    if (const ConnectedKind input = peripheralKind(name, category); input != ConnectedKind::accessory)
        return input;
    if (category.value_or(QString()).toLower().contains(QLatin1String("speaker")))
        return ConnectedKind::speaker;
    for (const char *word : {"speaker", "boom", "soundlink", "homepod", "sonos", "soundbar", "partybox", "jbl flip", "jbl charge", "jbl go",
                             "jbl clip", "jbl pulse", "jbl xtreme"}) {
        if (has(word))
            return ConnectedKind::speaker;
    }
    // merge asks this for audio routes and non-Bluetooth power sources, so either ends here as
    // headphones when no word fits.
    return ConnectedKind::headphones;
}

ConnectedDeviceKind ConnectedDeviceSources::peripheralKind(const QString &name, const std::optional<QString> &category)
{
    const QString lowered = name.toLower();
    const QString group = category.value_or(QString()).toLower();
    // Name and category are searched alike for these words. The order decides when two occur: a
    // "Keyboard with Trackpad" is a trackpad.
    const auto either = [&](const char *word) { return lowered.contains(QLatin1String(word)) || group.contains(QLatin1String(word)); };
    if (either("trackpad"))
        return ConnectedKind::trackpad;
    if (either("keyboard"))
        return ConnectedKind::keyboard;
    if (either("mouse"))
        return lowered.contains(QLatin1String("magic")) ? ConnectedKind::magicMouse : ConnectedKind::mouse;
    // Each word is looked for on one side only, so a speaker named "Game Room" is not taken for a
    // controller.
    if (lowered.contains(QLatin1String("controller")) || group.contains(QLatin1String("game")))
        return ConnectedKind::gameController;
    return ConnectedKind::accessory;
}

std::vector<ConnectedDeviceSources::BatteryReading> ConnectedDeviceSources::readingsNamed(const QString &name,
                                                                                         const std::vector<BatteryReading> &readings)
{
    std::vector<BatteryReading> named;
    std::copy_if(readings.begin(), readings.end(), std::back_inserter(named),
                 [&name](const BatteryReading &reading) { return sameDeviceName(reading.name, name); });
    return named;
}

std::map<ConnectedPart, ConnectedDevice::Level> ConnectedDeviceSources::levels(const std::vector<BatteryReading> &readings)
{
    std::map<ConnectedPart, ConnectedDevice::Level> found;
    // try_emplace leaves an existing entry alone: left 80, left 40, right 70 gives left 80 and
    // right 70.
    for (const BatteryReading &reading : readings)
        found.try_emplace(reading.part, reading.level);
    return found;
}

std::vector<ConnectedDevice> ConnectedDeviceSources::merge(const std::vector<AudioRoute> &routes, const std::vector<Peripheral> &peripherals,
                                                           const std::vector<BatteryReading> &readings)
{
    std::vector<ConnectedDevice> devices;
    const auto nameTaken = [&devices](const QString &name) {
        return std::any_of(devices.begin(), devices.end(), [&name](const ConnectedDevice &device) { return sameDeviceName(device.name, name); });
    };

    for (const AudioRoute &route : routes) {
        if (nameTaken(route.name))
            continue;
        const std::vector<BatteryReading> named = readingsNamed(route.name, readings);
        std::map<ConnectedPart, ConnectedDevice::Level> found = levels(named);
        std::optional<qint64> productID;
        // Unlike the category, which is taken from the front reading alone, the product id comes
        // from the first reading that has one.
        for (const BatteryReading &reading : named) {
            if (reading.appleProductID) {
                productID = reading.appleProductID;
                break;
            }
        }
        const ConnectedKind kindOfRoute = kind(route.name, firstCategory(named), productID, hasBuds(found));
        devices.push_back({.id = route.address.value_or(nameIdentity(route.name)), .name = route.name, .kind = kindOfRoute, .levels = std::move(found)});
    }

    for (const Peripheral &peripheral : peripherals) {
        // The id match catches an accessory that shows the same address under two different names.
        const bool idTaken = std::any_of(devices.begin(), devices.end(), [&peripheral](const ConnectedDevice &device) { return device.id == peripheral.id; });
        if (idTaken || nameTaken(peripheral.name))
            continue;
        const std::vector<BatteryReading> named = readingsNamed(peripheral.name, readings);
        std::map<ConnectedPart, ConnectedDevice::Level> found = levels(named);
        // The peripheral's own percent is a fallback: any level from the power sources, even for a
        // single part, takes its place. It says nothing about charging, hence the false.
        if (found.empty() && peripheral.percent)
            found.emplace(ConnectedPart::main, ConnectedDevice::Level::clamped(*peripheral.percent, false));
        // peripheralKind rather than kind, so that an unrecognised peripheral becomes an accessory
        // and not headphones.
        devices.push_back({.id = peripheral.id, .name = peripheral.name, .kind = peripheralKind(peripheral.name, firstCategory(named)),
                           .levels = std::move(found)});
    }

    for (const BatteryReading &reading : readings) {
        // Bluetooth readings make no device here. The name test also covers further parts: the
        // first reading of a name collects the levels of all readings with that name, and the next
        // ones find it taken.
        if (reading.isBluetooth || nameTaken(reading.name))
            continue;
        std::map<ConnectedPart, ConnectedDevice::Level> found = levels(readingsNamed(reading.name, readings));
        const ConnectedKind kindOfSource = kind(reading.name, reading.category, reading.appleProductID, hasBuds(found));
        devices.push_back({.id = nameIdentity(reading.name), .name = reading.name, .kind = kindOfSource, .levels = std::move(found)});
    }

    // The user's locale as the application knows it; ICU's own default puts every capital first.
    const StandardOrder order(icuLocale(QLocale()));
    // Names that compare equal keep the order audio, peripheral, power source, so equal input
    // gives an equal list and the monitor's comparison sees no change.
    std::stable_sort(devices.begin(), devices.end(),
                     [&order](const ConnectedDevice &a, const ConnectedDevice &b) { return order.compare(a.name, b.name) < 0; });
    return devices;
}

} // namespace kit
