#pragma once

#include "app/settings/recorder/ShortcutRecorders.h"
#include "app/settings/pages/SettingsContext.h"
#include "app/settings/window/SettingsRouter.h"
#include "core/texts/VaviSettingsPage.h"

#include <QObject>
#include <QSize>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QQuickWindow;
class QWindow;

namespace kit {
class HouseAppearance;
class UserDefaults;
} // namespace kit

namespace vavi {
class VaviEngine;
}

namespace app {

// The settings window's owner, one per application: it keeps the router for the whole run, builds
// the window and its context on the first show and keeps both; closing the window only hides it,
// so page, search and history are there at the next show. The frame the person leaves the window
// at is kept in user defaults. Main thread only.
class SettingsWindowController final : public QObject {
    Q_OBJECT
    // The application is ending: a close then ends the window instead of hiding it, since the
    // application ends only once every window has accepted its close.
    Q_PROPERTY(bool quitting READ quitting NOTIFY quittingChanged)

public:
    // The user-defaults key of the frame, as "x y width height" in screen pixels.
    static constexpr QLatin1StringView frameKey{"Pellmar Vavi Settings Window"};
    static constexpr QSize firstSize{820, 700};
    static constexpr QSize minimumSize{760, 520};

    // What the controller is made over; every reference must outlive it.
    struct Services {
        kit::UserDefaults &defaults;
        // The QML engine the library, settings and welcome windows share.
        std::function<QQmlEngine &()> qmlEngine;
        // The palette follows it; may be null (light).
        kit::HouseAppearance *appearance = nullptr;
        // The engine the pages edit the settings of; may be null (tests of the window alone).
        vavi::VaviEngine *engine = nullptr;
        // The application's main menu for the window's menu bar; may give null.
        std::function<QObject *()> mainMenu;
        // Builds the window's one context when the window is made.
        std::function<std::unique_ptr<SettingsContext>()> makeContext;
        // Whether the floating panel is on the screen and shown, and closing it for this
        // application's window.
        std::function<bool()> panelShown;
        std::function<void()> hidePanelForVavi;
        // Brings a window just shown in line with the taskbar policy.
        std::function<void(QWindow &)> adopt;
        // The window's view; an empty URL builds a bare window (tests of the controller alone).
        QUrl view = QUrl(QStringLiteral("qrc:/Pellmar/Settings/SettingsWindow.qml"));
    };

    explicit SettingsWindowController(Services services, QObject *parent = nullptr);
    ~SettingsWindowController() override;

    // Closes a shown panel, goes to `page` when given (none keeps the page shown last), builds
    // the window once and brings it forward.
    void show(std::optional<vavi::VaviSettingsPage> page = std::nullopt);

    SettingsRouter &router() { return m_router; }
    // Null until the first show; then kept for the run.
    QQuickWindow *window() const { return m_window.get(); }
    SettingsContext *context() const { return m_context.get(); }
    // The shortcut recorders' shared hooks; the shell sets them at launch.
    ShortcutRecorders &recorders() { return m_recorders; }
    bool quitting() const { return m_quitting; }
    // The top bar's "Restore Defaults" on the Shortcuts page.
    Q_INVOKABLE void restoreDefaultShortcuts();

Q_SIGNALS:
    void quittingChanged();

protected:
    // Hears the application asked to quit, before it asks its windows to close.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QQuickWindow &makeWindow();
    void placeWindow(QQuickWindow &window);
    void saveFrame();

    Services m_services;
    SettingsRouter m_router;
    ShortcutRecorders m_recorders;
    std::unique_ptr<SettingsContext> m_context;
    std::unique_ptr<QQuickWindow> m_window;
    bool m_quitting = false;
};

} // namespace app
