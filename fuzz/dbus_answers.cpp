// libFuzzer target for the readers of other services' D-Bus answers that take the values Qt
// hands over: the desktop portal's setting (its nested variants), a UPower device's properties
// with the Bluetooth devices beside it, and UDisks2's managed objects; and, beside them, the
// login accounting records of the console login. The input is read as a small program that
// builds variant trees (texts, the readers' own key and interface names, numbers of each
// width, byte arrays, lists, maps, D-Bus variants and object paths), so any shape reaches the
// readers, as any service may answer anything. Any tree must give values or nothing, without a
// crash or a hang.
#include "FuzzInput.h"

#include "platform/dbus/PortalSetting.h"
#include "platform/devices/LinuxAccessorySources.h"
#include "platform/devices/UDisks2VolumeService.h"
#include "platform/session/SessionConsoleLogin.h"

#include <QDBusObjectPath>
#include <QDBusVariant>

#include <array>
#include <cstring>

namespace {

// The names the readers look for, which the fuzzer could not guess through Qt's comparisons.
constexpr std::array names{
    "CanPowerOff", "Drive", "Ejectable", "HintIgnore", "HintSystem", "IdLabel", "MountPoints", "Removable",
    "org.freedesktop.UDisks2.Block", "org.freedesktop.UDisks2.Drive", "org.freedesktop.UDisks2.Filesystem",
    "/org/freedesktop/UDisks2/block_devices/sda1", "/org/freedesktop/UDisks2/drives/disk", "Address", "Alias",
    "BatteryPercent", "Connected", "IsPresent", "Modalias", "Model", "Name", "NativePath", "Percentage",
    "PowerSupply", "State", "Type", "UUIDs", "Serial", "Vendor", "/media/user/STICK", "AA:BB:CC:DD:EE:FF",
    "usb:v046Dp4069d0000", "org.bluez.Device1", "org.bluez.Battery1", "color-scheme"};

class Program {
public:
    explicit Program(QByteArrayView bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_at >= m_bytes.size(); }

    quint8 byte() { return atEnd() ? 0 : quint8(m_bytes[m_at++]); }

    template <typename T>
    T number()
    {
        T value{};
        const qsizetype count = std::min<qsizetype>(sizeof(T), m_bytes.size() - m_at);
        if (count > 0)
            std::memcpy(&value, m_bytes.data() + m_at, std::size_t(count));
        m_at += std::max<qsizetype>(count, 0);
        return value;
    }

    QByteArray bytes()
    {
        const qsizetype wanted = byte() % 64;
        const qsizetype length = std::min<qsizetype>(wanted, m_bytes.size() - m_at);
        const QByteArray read = length > 0 ? m_bytes.sliced(m_at, length).toByteArray() : QByteArray();
        m_at += std::max<qsizetype>(length, 0);
        return read;
    }

    // A name of the readers' own, or any text.
    QString text()
    {
        const quint8 choice = byte();
        if (choice & 0x80)
            return QString::fromLatin1(names[(choice & 0x7f) % names.size()]);
        return QString::fromUtf8(bytes());
    }

    QVariantMap map(int depth)
    {
        QVariantMap made;
        for (int count = byte() % 8; count > 0 && !atEnd(); --count)
            made.insert(text(), value(depth + 1));
        return made;
    }

    QVariant value(int depth)
    {
        if (depth > 8 || atEnd())
            return {};
        switch (byte() % 14) {
        case 0: return text();
        case 1: return number<qint32>();
        case 2: return number<quint32>();
        case 3: return number<qint64>();
        case 4: return number<quint64>();
        case 5: return number<double>();
        case 6: return bool(byte() & 1);
        case 7: return QVariant::fromValue(uchar(byte()));
        case 8: return bytes();
        case 9: {
            QVariantList list;
            for (int count = byte() % 8; count > 0 && !atEnd(); --count)
                list.append(value(depth + 1));
            return list;
        }
        case 10: return map(depth);
        case 11: return QVariant::fromValue(QDBusVariant(value(depth + 1)));
        case 12: return QVariant::fromValue(QDBusObjectPath(text()));
        default: {
            QList<QByteArray> list;
            for (int count = byte() % 4; count > 0 && !atEnd(); --count)
                list.append(bytes());
            return byte() & 1 ? QVariant::fromValue(list) : QVariant(QStringList{text(), text()});
        }
        }
    }

    platform::UDisks2VolumeService::Objects objects()
    {
        platform::UDisks2VolumeService::Objects made;
        for (int count = byte() % 6; count > 0 && !atEnd(); --count) {
            QMap<QString, QVariantMap> interfaces;
            const QDBusObjectPath path(text());
            for (int inner = byte() % 4; inner > 0 && !atEnd(); --inner)
                interfaces.insert(text(), map(0));
            made.insert(path, interfaces);
        }
        return made;
    }

    std::vector<platform::LinuxAccessorySources::BluezDevice> bluezDevices()
    {
        std::vector<platform::LinuxAccessorySources::BluezDevice> made;
        for (int count = byte() % 4; count > 0 && !atEnd(); --count) {
            platform::LinuxAccessorySources::BluezDevice device{.address = text(), .name = text()};
            device.connected = byte() & 1;
            device.uuids = {text()};
            if (byte() & 1)
                device.modalias = text();
            if (const quint8 battery = byte(); battery & 1)
                device.battery = battery >> 1;
            made.push_back(std::move(device));
        }
        return made;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

} // namespace

PELLMAR_FUZZ_TARGET(dbus_answers)
{
    const QList<QByteArray> input = fuzz::parts(fuzz::bytes(data, size), 2);
    Program program(input[0]);
    static_cast<void>(platform::PortalSetting::unwrapped(program.value(0)));
    const QVariantMap upower = program.map(0);
    static_cast<void>(platform::LinuxAccessorySources::powerSourceDescription(upower, program.bluezDevices()));
    static_cast<void>(platform::UDisks2VolumeService::volumesOf(program.objects()));
    static_cast<void>(platform::SessionConsoleLogin::latestConsoleLogin(input[1], QStringLiteral("user")));
    return 0;
}
