/*
 * Answers whether an application is installed from its desktop entry, and whether it runs from the
 * names on the session bus. Both are looked up by the application's identifier, and an application
 * may be running without being installed here, or the reverse. A failed bus call counts as nothing
 * found.
 */
#include "platform/dbus/DesktopFamilyApp.h"

#include "kit/system/Brand.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace platform {

DesktopFamilyApp::DesktopFamilyApp(QDBusConnection sessionBus) : m_sessionBus(std::move(sessionBus)) {}

std::optional<QString> DesktopFamilyApp::installedPath(const QString &identifier) const
{
    // For the identifier "a.b" this looks for "a.b.desktop" and takes the first match. The path
    // returned is that of the entry, not of the program it starts.
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, identifier + u".desktop"_s);
    if (entry.isEmpty())
        return std::nullopt;
    return entry;
}

std::optional<qint64> DesktopFamilyApp::runningProcess(const QString &identifier) const
{
    if (!m_sessionBus.isConnected())
        return std::nullopt;
    // The bus daemon answers these at once; they never wait on another program.
    QDBusConnectionInterface *bus = m_sessionBus.interface();
    const QDBusReply<bool> owned = bus->isServiceRegistered(identifier);
    if (!owned.isValid() || !owned.value())
        return std::nullopt;
    // The name can lose its owner between the two calls, so this answer is checked as well.
    const QDBusReply<uint> process = bus->servicePid(identifier);
    if (!process.isValid())
        return std::nullopt;
    return static_cast<qint64>(process.value());
}

QList<kit::FamilyApp::Running> DesktopFamilyApp::runningApps() const
{
    if (!m_sessionBus.isConnected())
        return {};
    QDBusConnectionInterface *bus = m_sessionBus.interface();
    const QDBusReply<QStringList> names = bus->registeredServiceNames();
    if (!names.isValid())
        return {};
    const qint64 own = QCoreApplication::applicationPid();
    QList<Running> running;
    for (const QString &name : names.value()) {
        if (!name.startsWith(kit::Brand::bundlePrefix))
            continue;
        const QDBusReply<uint> process = bus->servicePid(name);
        // A name that left the bus since the list was taken is skipped. A process owning two
        // matching names is listed twice, once for each.
        if (!process.isValid() || static_cast<qint64>(process.value()) == own)
            continue;
        running.append(Running{name, static_cast<qint64>(process.value())});
    }
    return running;
}

} // namespace platform
