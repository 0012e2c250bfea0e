#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace platform {
class DesktopEntries;
class DesktopEntryIndex;
class LoginItem;
class Workspace;
} // namespace platform

namespace app {

// What the settings pages need of the application rather than of the engine: the library's view
// model, the version, the updater, the login item, the Accessibility grant, the welcome window,
// the installed applications with their icons, and opening web links. The values are read once,
// when the window is made; every call asks its service at that moment, so a page that calls
// again gets the answer of now. Main thread only.
class SettingsContext final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject *library READ library CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(bool isTestBuild READ isTestBuild CONSTANT)
    // Null when this build has no updates.
    Q_PROPERTY(QObject *updater READ updater CONSTANT)
    // The applications' icons for `AppIcon`; null draws the fallback symbols.
    Q_PROPERTY(QObject *pictures READ pictures CONSTANT)

public:
    struct Services {
        QObject *library = nullptr;
        QString version;
        QObject *updater = nullptr;
        // Both must outlive the context.
        platform::LoginItem &loginItem;
        platform::Workspace &workspace;
        std::function<bool()> accessibilityOn;
        std::function<void()> showWelcome;
        // The installed applications' desktop entries; must outlive the context when given.
        platform::DesktopEntries *applications = nullptr;
        QObject *pictures = nullptr;
    };

    explicit SettingsContext(Services services, QObject *parent = nullptr);

    QObject *library() const { return m_library; }
    QString version() const { return m_version; }
    bool isTestBuild() const { return false; }
    QObject *updater() const { return m_updater; }
    QObject *pictures() const { return m_pictures; }
    // The installed applications as last read; an empty index without any.
    std::shared_ptr<const platform::DesktopEntryIndex> applications() const;

    Q_INVOKABLE bool opensAtLogin() const;
    // A refused change is dropped; `opensAtLogin` tells the outcome.
    Q_INVOKABLE void setOpensAtLogin(bool on);
    Q_INVOKABLE bool accessibilityOn() const;
    // X11 has no Accessibility pane to open: typing keys needs only the XTest extension.
    Q_INVOKABLE void openAccessibility() {}
    Q_INVOKABLE void showWelcome();
    // Opens web and mail addresses only; anything else is ignored.
    Q_INVOKABLE void open(const QUrl &url);

Q_SIGNALS:
    // The installed applications were read again.
    void applicationsChanged();

private:
    QPointer<QObject> m_library;
    QString m_version;
    QPointer<QObject> m_updater;
    platform::LoginItem &m_loginItem;
    platform::Workspace &m_workspace;
    std::function<bool()> m_accessibilityOn;
    std::function<void()> m_showWelcome;
    platform::DesktopEntries *m_applications;
    QPointer<QObject> m_pictures;
};

} // namespace app
