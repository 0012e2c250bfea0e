/*
 * Listing and ejecting volumes is tested against a fake UDisks2 on the session bus. FakeUDisks2
 * publishes one table of objects for listing, and live file system and drive objects for the stick
 * that record the calls they get. The service under test uses another connection, and the fake
 * answers from the test's own thread, so that thread must keep its event loop turning while a
 * request is pending. The helpers listed and ejected do this, and the tests then compare the
 * results with the recorded calls.
 */
#include "platform/devices/UDisks2VolumeService.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QSignalSpy>
#include <QTest>

#include <future>
#include <memory>

using platform::UDisks2VolumeService;
using namespace Qt::StringLiterals;

namespace {

// Each path serves as a key in the object table, and the stick's paths also as the places where
// live objects are registered. A block's Drive property holds the path of its drive, which is how
// the two are joined.
const QString stickBlock = u"/org/freedesktop/UDisks2/block_devices/sdb1"_s;
const QString stickDrive = u"/org/freedesktop/UDisks2/drives/Stick"_s;
const QString rootBlock = u"/org/freedesktop/UDisks2/block_devices/sda2"_s;
const QString systemDrive = u"/org/freedesktop/UDisks2/drives/Internal"_s;

// The object manager of a fake UDisks2: answers the objects it holds, or never when `silent`.
class FakeObjectManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.ObjectManager")
public:
    // Read anew on each call, so a test can alter the answer after the service is built.
    UDisks2VolumeService::Objects objects;
    bool silent = false;

public Q_SLOTS:
    void GetManagedObjects()
    {
        // Takes the reply out of Qt's hands. Without it Qt would send an empty reply when the slot
        // returns, and the silent case could not exist.
        setDelayedReply(true);
        if (!silent)
            connection().send(message().createReply(QVariant::fromValue(objects)));
    }
};

// One file system: records its unmounts and their options, and refuses when `busy`.
class FakeFilesystem : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Filesystem")
public:
    // Refused unmounts are recorded too, since the entry is added before the busy check.
    QList<QVariantMap> unmounts;
    bool busy = false;

public Q_SLOTS:
    void Unmount(const QVariantMap &options)
    {
        unmounts.append(options);
        // Force overrides busy. When no error is sent, Qt answers with an empty reply, which the
        // caller takes as success.
        if (busy && !options.value(u"force"_s).toBool())
            sendErrorReply(u"org.freedesktop.UDisks2.Error.DeviceBusy"_s, u"busy"_s);
    }
};

// One drive: records its ejects and power-offs.
class FakeDrive : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Drive")
public:
    QStringList calls;

public Q_SLOTS:
    void Eject(const QVariantMap &) { calls << u"Eject"_s; }
    void PowerOff(const QVariantMap &) { calls << u"PowerOff"_s; }
};

// UDisks2 sends mount points as byte arrays that end in a zero, not as strings. Callers therefore
// pass an explicit size: "/media/me/STICK" is 15 characters, and 16 includes the zero.
QVariant mountPoints(const QList<QByteArray> &points)
{
    return QVariant::fromValue(points);
}

// A UDisks2 with the root file system on an internal drive and a stick on a removable one, on
// a connection of its own.
class FakeUDisks2 {
public:
    FakeUDisks2() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-udisks2"_s))
    {
        // The nested container types must be known to Qt D-Bus before a reply can carry them;
        // unregistered, they could not be marshalled.
        qDBusRegisterMetaType<QList<QByteArray>>();
        qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
        qDBusRegisterMetaType<UDisks2VolumeService::Objects>();
        const QString filesystem = u"org.freedesktop.UDisks2.Filesystem"_s;
        const QString block = u"org.freedesktop.UDisks2.Block"_s;
        const QString drive = u"org.freedesktop.UDisks2.Drive"_s;
        manager.objects[QDBusObjectPath(stickBlock)] = {
            {block, {{u"IdLabel"_s, u"STICK"_s}, {u"HintIgnore"_s, false}, {u"HintSystem"_s, false},
                     {u"Drive"_s, QVariant::fromValue(QDBusObjectPath(stickDrive))}}},
            {filesystem, {{u"MountPoints"_s, mountPoints({QByteArray("/media/me/STICK\0", 16)})}}}};
        // Ejectable is false and CanPowerOff is true, so an eject of this drive has to end in
        // PowerOff and not in Eject.
        manager.objects[QDBusObjectPath(stickDrive)] = {{drive, {{u"Removable"_s, true}, {u"Ejectable"_s, false}, {u"CanPowerOff"_s, true}}}};
        manager.objects[QDBusObjectPath(rootBlock)] = {
            {block, {{u"IdLabel"_s, u"root"_s}, {u"HintSystem"_s, true}, {u"Drive"_s, QVariant::fromValue(QDBusObjectPath(systemDrive))}}},
            {filesystem, {{u"MountPoints"_s, mountPoints({QByteArray("/\0", 2)})}}}};
        manager.objects[QDBusObjectPath(systemDrive)] = {{drive, {{u"Removable"_s, false}, {u"Ejectable"_s, false}}}};
        m_bus.registerObject(u"/org/freedesktop/UDisks2"_s, &manager, QDBusConnection::ExportAllSlots);
        // Only the stick gets live objects. The root file system exists in the table alone, which
        // is enough for listing.
        m_bus.registerObject(stickBlock, &stickFilesystem, QDBusConnection::ExportAllSlots);
        m_bus.registerObject(stickDrive, &stick, QDBusConnection::ExportAllSlots);
        // The name is claimed last, once all objects are in place. The result is kept for the
        // tests to check, because a fatal assertion can't be used in a constructor.
        registered = m_bus.registerService(QString(UDisks2VolumeService::service));
    }
    ~FakeUDisks2()
    {
        m_bus.unregisterService(QString(UDisks2VolumeService::service));
        for (const QString &path : {u"/org/freedesktop/UDisks2"_s, stickBlock, stickDrive})
            m_bus.unregisterObject(path);
        QDBusConnection::disconnectFromBus(u"fake-udisks2"_s);
    }

    FakeObjectManager manager;
    FakeFilesystem stickFilesystem;
    FakeDrive stick;
    bool registered = false;

private:
    QDBusConnection m_bus;
};

// Lists on another thread, as the monitor does, while this one serves the fake.
std::vector<kit::VolumeService::Volume> listed(const UDisks2VolumeService &service)
{
    // volumes blocks until the bus answers. Called on this thread it would wait for a fake that
    // can't run, so the call goes to another thread while qWaitFor handles the fake's events here.
    auto listing = std::async(std::launch::async, [&service] { return service.volumes(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return listing.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
    // Waits for the thread to finish even after a failed expectation, so the borrowed service
    // outlives its use.
    return listing.get();
}

// An empty result means that no answer came, which differs from false, a refusal. Comparing with
// either true or false fails on an empty one.
std::optional<bool> ejected(UDisks2VolumeService &service, const QString &mountPoint, kit::VolumeService::Eject how)
{
    std::optional<bool> answer;
    service.eject(mountPoint, how, [&answer](bool done) { answer = done; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 20000));
    return answer;
}

} // namespace

TEST(UDisks2VolumeServiceDBus, ListsMountedFileSystemsWithTheirDrivesHints)
{
    FakeUDisks2 udisks;
    ASSERT_TRUE(udisks.registered);
    UDisks2VolumeService service(QDBusConnection::sessionBus());
    const std::vector<kit::VolumeService::Volume> volumes = listed(service);
    ASSERT_EQ(volumes.size(), 2u);
    // The root comes first although the fake adds the stick first, so the order is part of what is
    // checked. Fields left out keep their defaults: root is not removable, and the stick has no
    // system hint.
    EXPECT_EQ(volumes[0], (kit::VolumeService::Volume{.mountPoint = u"/"_s, .label = u"root"_s, .hintSystem = true}));
    EXPECT_EQ(volumes[1], (kit::VolumeService::Volume{.mountPoint = u"/media/me/STICK"_s, .label = u"STICK"_s, .removable = true}));

    // A service that never answers gives nothing, in bounded time.
    udisks.manager.silent = true;
    // The bound is the 20 seconds in listed; a longer wait would fail there.
    EXPECT_TRUE(listed(service).empty());
}

TEST(UDisks2VolumeServiceDBus, EjectsUnmountingFirstAndForcesWhenAsked)
{
    FakeUDisks2 udisks;
    ASSERT_TRUE(udisks.registered);
    UDisks2VolumeService service(QDBusConnection::sessionBus());
    using Eject = kit::VolumeService::Eject;

    EXPECT_EQ(ejected(service, u"/media/me/STICK"_s, Eject::normal), true);
    // One unmount without the force option, then one power-off: a normal eject never asks for
    // force by itself.
    ASSERT_EQ(udisks.stickFilesystem.unmounts.size(), 1);
    EXPECT_FALSE(udisks.stickFilesystem.unmounts[0].contains(u"force"_s));
    EXPECT_EQ(udisks.stick.calls, QStringList{u"PowerOff"_s});

    // Busy: refused, and the drive is left alone; by force it goes.
    udisks.stickFilesystem.busy = true;
    EXPECT_EQ(ejected(service, u"/media/me/STICK"_s, Eject::normal), false);
    // Still the one call from the first eject, since a failed unmount must stop before the drive
    // is powered off under a mounted file system.
    EXPECT_EQ(udisks.stick.calls.size(), 1);
    EXPECT_EQ(ejected(service, u"/media/me/STICK"_s, Eject::force), true);
    EXPECT_TRUE(udisks.stickFilesystem.unmounts.last().value(u"force"_s).toBool());
    EXPECT_EQ(udisks.stick.calls.size(), 2);

    // Nothing mounted there, or the root's drive that is not listed: nothing is touched.
    EXPECT_EQ(ejected(service, u"/media/me/gone"_s, Eject::normal), false);
    // One normal, one refused and one forced unmount make three; the unknown mount point adds
    // none.
    EXPECT_EQ(udisks.stickFilesystem.unmounts.size(), 3);
}

TEST(UDisks2VolumeServiceDBus, AnnouncesChanges)
{
    FakeUDisks2 udisks;
    UDisks2VolumeService service(QDBusConnection::sessionBus());
    QSignalSpy changed(&service, &kit::VolumeService::volumesChanged);
    // The label in the fake's table stays as it was, so the signal alone has to cause the
    // announcement.
    QDBusMessage signal = QDBusMessage::createSignal(stickBlock, u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s);
    signal << u"org.freedesktop.UDisks2.Block"_s << QVariantMap{{u"IdLabel"_s, u"NEW"_s}} << QStringList();
    // Reuses the fake's connection by its name, so the sender is the owner of the UDisks2 service
    // name.
    QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-udisks2"_s).send(signal);
    EXPECT_TRUE(changed.wait(10000));
}

#include "UDisks2VolumeServiceDBusTest.moc"
