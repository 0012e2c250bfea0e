#include "app/shell/VaviSystemFront.h"

#include "platform/session/ProcessState.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace app {

namespace {

// A window the user sees: shown, not minimised, and created on the server (asking an uncreated
// window for its id would create it).
bool isShown(const QWindow *window)
{
    return window && window->handle() && window->isVisible() && window->windowState() != Qt::WindowMinimized;
}

// A window with a frame the user can switch to: not a popup, tool palette or splash.
bool isFramed(const QWindow *window)
{
    const Qt::WindowType type = window->type();
    return (type == Qt::Window || type == Qt::Dialog) && !window->flags().testFlag(Qt::FramelessWindowHint);
}

} // namespace

VaviSystemFront::VaviSystemFront(std::shared_ptr<platform::X11FrontApps> apps, IsPanel isPanel)
    : m_apps(std::move(apps)), m_isPanel(std::move(isPanel))
{
}

std::optional<vavi::VaviTargetApp> VaviSystemFront::frontmost() const
{
    return m_apps->frontmost();
}

qint32 VaviSystemFront::ownPID() const
{
    return qint32(QCoreApplication::applicationPid());
}

bool VaviSystemFront::isVaviActive() const
{
    return m_apps->frontmostPID() == ownPID();
}

bool VaviSystemFront::showsVaviWindow() const
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [this](const QWindow *window) {
        return isShown(window) && isFramed(window) && !(m_isPanel && m_isPanel(*window));
    });
}

void VaviSystemFront::activateVavi()
{
    // The panel first: it is what needs the keyboard when it is shown; then the window last
    // focused; then any shown window.
    QWindow *chosen = nullptr;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (isShown(window) && m_isPanel && m_isPanel(*window))
            chosen = window;
    }
    if (!chosen && isShown(QGuiApplication::focusWindow()))
        chosen = QGuiApplication::focusWindow();
    for (QWindow *window : windows) {
        if (!chosen && isShown(window) && window->type() != Qt::Popup && window->type() != Qt::ToolTip)
            chosen = window;
    }
    if (!chosen)
        return;
    // Qt asks as an application would, which a window manager may refuse to a background
    // program; asking as a pager too gets the switch the user asked for.
    chosen->requestActivate();
    m_apps->activateWindow(std::uint32_t(chosen->winId()));
}

bool VaviSystemFront::isRunning(const vavi::VaviTargetApp &app) const
{
    return platform::isProcessRunning(app.pid);
}

std::optional<vavi::VaviTargetApp> VaviSystemFront::appBehindVavi() const
{
    return m_apps->appBehind(ownPID());
}

} // namespace app
