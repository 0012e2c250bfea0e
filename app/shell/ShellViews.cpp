#include "app/shell/ShellViews.h"

#include <QGuiApplication>
#include <QWindow>

namespace app {

QQmlApplicationEngine &ShellViews::engine()
{
    if (!m_engine) {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->setNetworkAccessManagerFactory(&m_networkFactory);
    }
    return *m_engine;
}

void ShellViews::activate()
{
    QWindow *last = nullptr;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (!window->isVisible())
            continue;
        window->raise();
        last = window;
    }
    if (last)
        last->requestActivate();
}

void ShellViews::hideAll()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows)
        window->hide();
}

} // namespace app
