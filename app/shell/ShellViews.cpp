#include "app/shell/ShellViews.h"

#include <QGuiApplication>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace app {

QQmlApplicationEngine &ShellViews::engine()
{
    if (!m_engine) {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->setNetworkAccessManagerFactory(&m_networkFactory);
    }
    return *m_engine;
}

void ShellViews::showMain()
{
    engine();
    if (!m_main) {
        m_engine->setInitialProperties({{u"mainMenu"_s, QVariant::fromValue<QObject *>(m_menu ? m_menu() : nullptr)}});
        m_engine->load(QUrl(u"qrc:/Pellmar/Shell/Main.qml"_s));
        const QList<QObject *> roots = m_engine->rootObjects();
        m_main = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constLast());
        if (!m_main)
            return;
    }
    m_main->show();
    m_main->raise();
    m_main->requestActivate();
    m_dock.adopt(*m_main);
}

void ShellViews::hideAll()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows)
        window->hide();
}

} // namespace app
