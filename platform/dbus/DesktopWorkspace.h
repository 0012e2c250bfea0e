#pragma once

#include "platform/Workspace.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>

namespace platform {

// The desktop's workspace: addresses open through the desktop's URL handler (xdg-open), files
// are shown through the file manager's D-Bus interface org.freedesktop.FileManager1.ShowItems.
// A file manager that is missing, refuses or does not answer in time has the folder of the
// first file opened instead, when that is a folder. Main thread only.
class DesktopWorkspace final : public QObject, public Workspace {
    Q_OBJECT
public:
    static constexpr QLatin1StringView service{"org.freedesktop.FileManager1"};
    static constexpr QLatin1StringView path{"/org/freedesktop/FileManager1"};
    static constexpr QLatin1StringView interface{"org.freedesktop.FileManager1"};
    static constexpr int defaultReplyTimeoutMs = 3000;

    // Hands an address to the desktop; the default is Qt's desktop services.
    using OpenUrl = std::function<void(const QUrl &)>;

    explicit DesktopWorkspace(const QDBusConnection &bus = QDBusConnection::sessionBus(), OpenUrl open = {},
                              int replyTimeoutMs = defaultReplyTimeoutMs, QObject *parent = nullptr);
    ~DesktopWorkspace() override;

    void openUrl(const QUrl &url) override;
    void reveal(const QList<QUrl> &files) override;

    // The folder that holds a local file given by its absolute path, when that is a folder
    // itself and not a link to one; an empty URL for anything else.
    static QUrl folderOf(const QUrl &file);

private:
    QDBusConnection m_bus;
    OpenUrl m_open;
    int m_replyTimeoutMs;
};

} // namespace platform
