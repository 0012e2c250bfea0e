#include "platform/dbus/DesktopWorkspace.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>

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
    const QString folder = QFileInfo(file.toLocalFile()).absolutePath();
    return folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(folder);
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
