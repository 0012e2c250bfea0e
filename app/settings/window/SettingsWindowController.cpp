/*
 * Builds the settings window on the first show and reuses it afterwards, handing its view the
 * controller, router, engine, context, menu and recorders as properties. show() sets the page in
 * the router, then makes or finds the window and brings it forward. Once the window exists, the
 * controller also listens for the application's quit and writes the window's frame to the user
 * defaults as it changes.
 */
#include "app/settings/window/SettingsWindowController.h"

#include "app/common/FramedWindowFit.h"
#include "app/common/WindowFrame.h"
#include "app/common/ViewWindow.h"
#include "app/settings/SettingsQmlModule.h"
#include "app/settings/window/SettingsActions.h"
#include "core/capture/engine/VaviEngine.h"
#include "kit/files/UserDefaults.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace app {

SettingsWindowController::SettingsWindowController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

SettingsWindowController::~SettingsWindowController()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool SettingsWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // An application-wide filter sees the events of every object, so the receiver is checked too.
    // The flag is never cleared, so quittingChanged is sent at most once.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && !m_quitting) {
        m_quitting = true;
        Q_EMIT quittingChanged();
    }
    // Nothing is eaten: the quit and all other events go on to their receivers.
    return false;
}

void SettingsWindowController::show(std::optional<vavi::VaviSettingsPage> page)
{
    // The panel is closed only when both hooks are set and it is shown.
    if (m_services.panelShown && m_services.panelShown() && m_services.hidePanelForVavi)
        m_services.hidePanelForVavi();
    // The page changes before the window, new or old, comes forward.
    if (page)
        m_router.open(*page);
    QQuickWindow &window = m_window ? *m_window : makeWindow();
    window.show();
    window.raise();
    window.requestActivate();
    if (m_services.adopt)
        m_services.adopt(window);
}

void SettingsWindowController::restoreDefaultShortcuts()
{
    if (m_services.engine)
        app::restoreDefaultShortcuts(*m_services.engine);
}

QQuickWindow &SettingsWindowController::makeWindow()
{
    // Made before the window because the view receives a plain pointer to it. m_context is
    // declared before m_window, so on destruction the window goes first and the pointer stays
    // valid for the view's life.
    if (m_services.makeContext)
        m_context = m_services.makeContext();
    QVariantMap properties;
    QQmlEngine *engine = nullptr;
    // Without a view the engine stays null and the properties empty, and qmlEngine is not called,
    // so it may be unset then.
    if (!m_services.view.isEmpty()) {
        engine = &m_services.qmlEngine();
        SettingsQmlModule::install(*engine, m_services.appearance);
        properties = {
            {u"controller"_s, QVariant::fromValue<QObject *>(this)},
            {u"router"_s, QVariant::fromValue<QObject *>(&m_router)},
            {u"engine"_s, QVariant::fromValue<QObject *>(static_cast<QObject *>(m_services.engine))},
            {u"context"_s, QVariant::fromValue<QObject *>(m_context.get())},
            {u"mainMenu"_s, QVariant::fromValue<QObject *>(m_services.mainMenu ? m_services.mainMenu() : nullptr)},
            {u"recorders"_s, QVariant::fromValue<QObject *>(&m_recorders)},
        };
    }
    std::unique_ptr<QQuickWindow> window =
        makeViewWindow(engine, m_services.view, properties, u"Pellmar Clipboard Settings"_s, minimumSize);
    // Titled, closable and minimisable, without a maximise button.
    window->setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    m_window = std::move(window);
    // m_window is set first because the refit callback below reads it.
    placeWindow(*m_window);
    // Placed again once framed, should the frame then not fit the screen.
    new FramedWindowFit(*m_window, [this] { placeWindow(*m_window); });

    // Runs once per controller, since show() calls makeWindow() only while m_window is null.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    // A change of several values at once, such as a diagonal move, saves once per signal; the last
    // write holds the final frame.
    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(m_window.get(), changed, this, &SettingsWindowController::saveFrame);
    return *m_window;
}

void SettingsWindowController::placeWindow(QQuickWindow &window)
{
    // Centred first; a frame kept from an earlier run then wins where it fits.
    FramedWindowFit::place(window, m_services.defaults.value(QString(frameKey)), minimumSize,
                           [](const std::optional<QRect> &) { return firstSize; });
}

void SettingsWindowController::saveFrame()
{
    // Only a frame the person can see is theirs; the placing before the first show is ours.
    if (!m_window || !m_window->isVisible())
        return;
    m_services.defaults.setValue(QString(frameKey), WindowFrame::stored(m_window->geometry()));
}

} // namespace app
