/*
 * Lists mounted volumes and ejects their drives by asking UDisks2 over D-Bus. Both tasks start
 * with objects(), which fetches the service's whole object tree anew; there a block object's Drive
 * path leads to the object holding the drive's properties. Since no snapshot is kept, a change
 * signal only has to pass through heard() as volumesChanged(). volumes() blocks its caller for the
 * call, while eject() posts its work to m_ejects and reports back through this object's event
 * loop.
 */
#include "platform/devices/UDisks2VolumeService.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>

#include <algorithm>

namespace platform {

namespace {

const QString blockInterface = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString filesystemInterface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString driveInterface = QStringLiteral("org.freedesktop.UDisks2.Drive");

// A mount point as UDisks2 sends it: the bytes of a path ending in a NUL.
QString mountPointText(const QByteArray &bytes)
{
    QByteArray path = bytes;
    // A NUL left at the end would become part of the text, and the comparison with a caller's
    // mount point in ejectNow() would fail.
    while (path.endsWith('\0'))
        path.chop(1);
    return QString::fromUtf8(path);
}

// Inside a variant, Qt delivers a nested list as a QDBusArgument still to be unpacked; a value
// that is already a list is taken as it is. A missing property gives an empty list, which the
// callers read as not mounted.
QStringList mountPointsOf(const QVariantMap &filesystem)
{
    QStringList points;
    const QVariant value = filesystem.value(QStringLiteral("MountPoints"));
    QList<QByteArray> raw;
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> raw;
    else
        raw = value.value<QList<QByteArray>>();
    for (const QByteArray &point : raw)
        points << mountPointText(point);
    return points;
}

// Without a Drive property the path is empty; UDisks2 itself writes "/" for a block device that
// has no drive.
QString drivePathOf(const QVariantMap &block)
{
    return block.value(QStringLiteral("Drive")).value<QDBusObjectPath>().path();
}

} // namespace

UDisks2VolumeService::UDisks2VolumeService(const QDBusConnection &bus, QObject *parent) : kit::VolumeService(parent), m_bus(bus)
{
    // Qt D-Bus must know these container types before it can unpack them; they go from the inner
    // ones to the whole answer.
    qDBusRegisterMetaType<QList<QByteArray>>();
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    qDBusRegisterMetaType<Objects>();
    // Labels change through the properties of the block objects; file systems come and go
    // with their objects. The mount table itself is watched through the kernel by the monitor.
    const QString root = QStringLiteral("/org/freedesktop/UDisks2");
    // The empty path matches every object of the service, so one connection covers block devices
    // that appear later too.
    m_bus.connect(QString(service), QString(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                  this, SLOT(heard()));
    for (const QString &member : {QStringLiteral("InterfacesAdded"), QStringLiteral("InterfacesRemoved")})
        m_bus.connect(QString(service), root, QStringLiteral("org.freedesktop.DBus.ObjectManager"), member, this, SLOT(heard()));
}

UDisks2VolumeService::~UDisks2VolumeService() = default;

void UDisks2VolumeService::heard()
{
    Q_EMIT volumesChanged();
}

// Gives none on an error, a time-out or an answer of another shape, so callers can tell a failed
// call from an empty tree.
std::optional<UDisks2VolumeService::Objects> UDisks2VolumeService::objects(int timeoutMs) const
{
    const QDBusMessage call = QDBusMessage::createMethodCall(QString(service), QStringLiteral("/org/freedesktop/UDisks2"),
                                                             QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                             QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = QDBusConnection(m_bus).call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    const QVariant answer = reply.arguments().constFirst();
    // The signature reads as object path, to interface name, to property name, to value. It is
    // checked first because unpacking another shape into Objects would not give a usable map.
    if (!answer.canConvert<QDBusArgument>() || answer.value<QDBusArgument>().currentSignature() != QLatin1String("a{oa{sa{sv}}}"))
        return std::nullopt;
    return qdbus_cast<Objects>(answer);
}

std::vector<kit::VolumeService::Volume> UDisks2VolumeService::volumesOf(const Objects &objects)
{
    std::vector<Volume> volumes;
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        const QMap<QString, QVariantMap> &interfaces = object.value();
        if (!interfaces.contains(filesystemInterface))
            continue;
        const QStringList points = mountPointsOf(interfaces.value(filesystemInterface));
        // A file system that is not mounted is no volume here; one mounted in several places
        // appears once, under its first mount point.
        if (points.isEmpty())
            continue;
        const QVariantMap block = interfaces.value(blockInterface);
        // When the block has no drive in the tree, both lookups give empty maps, and removable and
        // ejectable come out false.
        const QVariantMap drive = objects.value(QDBusObjectPath(drivePathOf(block))).value(driveInterface);
        volumes.push_back({.mountPoint = points.constFirst(),
                           .label = block.value(QStringLiteral("IdLabel")).toString(),
                           .hintIgnore = block.value(QStringLiteral("HintIgnore")).toBool(),
                           .hintSystem = block.value(QStringLiteral("HintSystem")).toBool(),
                           .removable = drive.value(QStringLiteral("Removable")).toBool(),
                           .ejectable = drive.value(QStringLiteral("Ejectable")).toBool()});
    }
    return volumes;
}

std::vector<kit::VolumeService::Volume> UDisks2VolumeService::volumes() const
{
    const std::optional<Objects> known = objects(listTimeoutMs);
    // A failed call looks the same as having no volumes.
    return known ? volumesOf(*known) : std::vector<Volume>{};
}

void UDisks2VolumeService::eject(const QString &mountPoint, Eject how, EjectDone done)
{
    m_ejects.post([this, mountPoint, how, done = std::move(done)]() mutable {
        const bool ejected = ejectNow(mountPoint, how);
        // Queued, so `done` runs in this object's thread and not where the blocking calls were
        // made.
        QMetaObject::invokeMethod(this, [done = std::move(done), ejected] { done(ejected); }, Qt::QueuedConnection);
    });
}

// Works in three steps: find the drive, unmount every mounted file system on it, then release it.
// For a stick with two mounted partitions that is two Unmount calls and one Eject or PowerOff.
bool UDisks2VolumeService::ejectNow(const QString &mountPoint, Eject how) const
{
    const std::optional<Objects> known = objects(listTimeoutMs);
    if (!known)
        return false;
    // The drive of the file system mounted there, and every mounted file system on it.
    QString drivePath;
    for (auto object = known->cbegin(); object != known->cend(); ++object) {
        if (mountPointsOf(object.value().value(filesystemInterface)).contains(mountPoint))
            drivePath = drivePathOf(object.value().value(blockInterface));
    }
    // Nothing is mounted there, or its file system has no drive. Stopping here matters: "/" is
    // shared by all block devices without a drive, and the loop below would unmount every one of
    // them.
    if (drivePath.isEmpty() || drivePath == QLatin1String("/"))
        return false;
    QDBusConnection bus(m_bus);
    QVariantMap unmountOptions;
    if (how == Eject::force)
        unmountOptions.insert(QStringLiteral("force"), true);
    for (auto object = known->cbegin(); object != known->cend(); ++object) {
        // File systems that are not mounted are passed over, since UDisks2 refuses to unmount them
        // and that would end the whole eject.
        if (drivePathOf(object.value().value(blockInterface)) != drivePath
            || mountPointsOf(object.value().value(filesystemInterface)).isEmpty())
            continue;
        QDBusMessage unmount = QDBusMessage::createMethodCall(QString(service), object.key().path(), filesystemInterface,
                                                              QStringLiteral("Unmount"));
        unmount << unmountOptions;
        // The first refusal ends the attempt before the drive is released; file systems already
        // unmounted stay so.
        if (bus.call(unmount, QDBus::Block, ejectTimeoutMs).type() != QDBusMessage::ReplyMessage)
            return false;
    }
    const QVariantMap drive = known->value(QDBusObjectPath(drivePath)).value(driveInterface);
    const bool ejectable = drive.value(QStringLiteral("Ejectable")).toBool();
    // A drive that can neither eject nor power off is done once its file systems are unmounted.
    if (!ejectable && !drive.value(QStringLiteral("CanPowerOff")).toBool())
        return true;
    // A drive that can do both is ejected, not powered off.
    const QString method = ejectable ? QStringLiteral("Eject") : QStringLiteral("PowerOff");
    QDBusMessage release = QDBusMessage::createMethodCall(QString(service), drivePath, driveInterface, method);
    // Both methods take a map of options, so an empty one must still be sent.
    release << QVariantMap();
    return bus.call(release, QDBus::Block, ejectTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace platform
