#include "app/shell/ShellViews.h"

#include "app/common/pictures/PictureSet.h"

#include <QGuiApplication>
#include <QWindow>

namespace app {

ShellViews::ShellViews() = default;

ShellViews::~ShellViews() = default;

QQmlApplicationEngine &ShellViews::engine()
{
    if (!m_engine) {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->setNetworkAccessManagerFactory(&m_networkFactory);
    }
    if (!m_pictures && m_makePictures) {
        m_pictures = m_makePictures();
        m_pictures->pictures().install(*m_engine);
    }
    return *m_engine;
}

void ShellViews::setPictureSource(std::function<std::unique_ptr<PictureSet>()> make)
{
    m_makePictures = std::move(make);
}

ViewPictures *ShellViews::pictures()
{
    engine();
    return m_pictures ? &m_pictures->pictures() : nullptr;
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
