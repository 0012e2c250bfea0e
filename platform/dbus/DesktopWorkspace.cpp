#include "platform/dbus/DesktopWorkspace.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QStringList>

#include <sys/stat.h>

namespace platform {

DesktopWorkspace::DesktopWorkspace(const QDBusConnection &bus, OpenUrl open, int replyTimeoutMs, QObject *parent)
    : QObject(parent), m_bus(bus), m_open(std::move(open)), m_replyTimeoutMs(replyTimeoutMs)
{
    if (!m_open)
        m_open = [](const QUrl &url) { QDesktopServices::openUrl(url); };
}

DesktopWorkspace::~DesktopWorkspace() = default;

void DesktopWorkspace::openUrl(const QUrl &url)
{
    if (url.isValid())
        m_open(url);
}

QUrl DesktopWorkspace::folderOf(const QUrl &file)
{
    if (!file.isLocalFile())
        return {};
    const QString local = file.toLocalFile();
    // A relative address would be taken from wherever this process happens to run.
    if (!local.startsWith(QLatin1Char('/')))
        return {};
    const qsizetype slash = local.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash == 0 ? QStringLiteral("/") : local.left(slash);
    // The opener runs what it is handed: a script or a desktop entry named as the folder of a
    // copied address would be started. Only what is a folder itself, not a link to one, goes.
    struct stat facts {};
    if (::lstat(QFile::encodeName(folder).constData(), &facts) != 0 || !S_ISDIR(facts.st_mode))
        return {};
    return QUrl::fromLocalFile(folder);
}

void DesktopWorkspace::reveal(const QList<QUrl> &files)
{
    QStringList uris;
    for (const QUrl &file : files) {
        if (file.isLocalFile())
            uris.append(QString::fromUtf8(file.toEncoded()));
    }
    if (uris.isEmpty())
        return;
    const QUrl fallback = folderOf(QUrl(uris.constFirst()));
    auto openFolder = [open = m_open, fallback] {
        if (!fallback.isEmpty())
            open(fallback);
    };
    if (!m_bus.isConnected()) {
        openFolder();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString(service), QString(path), QString(interface),
                                                       QStringLiteral("ShowItems"));
    // The second argument is a startup notification id; there is none to give.
    call << uris << QString();
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_replyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [openFolder](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        if (finished->isError())
            openFolder();
    });
}

} // namespace platform
