/*
 * Checks that a family app counts as installed when its desktop entry exists, and as running while
 * its name is owned on the bus. The two are independent: the entry is written first, then a second
 * connection takes and gives up the name.
 */
#include "platform/dbus/DesktopFamilyApp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

TEST(DesktopFamilyAppDBus, InstalledByDesktopEntryRunningByOwnedName)
{
    const platform::DesktopFamilyApp apps(QDBusConnection::sessionBus());
    EXPECT_EQ(apps.installedUrl(u"corvel"_s), std::nullopt);
    EXPECT_EQ(apps.running(u"corvel"_s), std::nullopt);

    const QString entries = qEnvironmentVariable("XDG_DATA_HOME") + u"/applications"_s;
    QDir().mkpath(entries);
    QFile entry(entries + u"/app.orlanthe.corvel.desktop"_s);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Corvel\nExec=corvel\n");
    entry.close();
    EXPECT_EQ(apps.installedUrl(u"corvel"_s), QUrl::fromLocalFile(entry.fileName()));

    // The owner is another connection of this same process, which is why the process id found
    // below is the test's own.
    QDBusConnection owner = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"corvel-owner"_s);
    ASSERT_TRUE(owner.registerService(u"app.orlanthe.corvel"_s));
    const auto running = apps.running(u"corvel"_s);
    ASSERT_TRUE(running);
    EXPECT_EQ(running->identifier, u"app.orlanthe.corvel"_s);
    EXPECT_EQ(running->processId, QCoreApplication::applicationPid());
    // Names of this very process are no other application.
    EXPECT_TRUE(apps.runningApps().isEmpty());
    owner.unregisterService(u"app.orlanthe.corvel"_s);
    QDBusConnection::disconnectFromBus(u"corvel-owner"_s);
    EXPECT_EQ(apps.running(u"corvel"_s), std::nullopt);
}

TEST(DesktopFamilyApp, WithoutABusNothingRuns)
{
    // No connection was made under this name, so the object is a disconnected one, and lookups
    // must come back empty.
    const platform::DesktopFamilyApp apps{QDBusConnection(u"no such bus"_s)};
    EXPECT_EQ(apps.running(u"vavi"_s), std::nullopt);
    EXPECT_TRUE(apps.runningApps().isEmpty());
}
