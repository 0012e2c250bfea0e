/*
 * Answers the key, click and effect handling's questions by asking the controller and the window
 * callback afresh on each call, so no copy of what is open can go stale. The window is null before
 * the panel is built, which reads as no panel, no menu and nothing to focus. windowKind() sorts
 * windows for both the key filter and the pointer lookup; the save dialogs are made on first use
 * and then kept.
 */
#include "app/panel/window/PanelControllerHost.h"

#include "app/panel/keys/PanelKeyFilter.h"
#include "app/panel/window/KeyPanel.h"
#include "app/common/preview/window/PreviewWindow.h"
#include "app/panel/window/VaviPanelController.h"
#include "app/common/preview/window/VaviPanelQuickLook.h"
#include "kit/foundation/EnumNames.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

namespace app {

PanelControllerHost::PanelControllerHost(VaviPanelController &controller, std::function<QWindow *()> panelWindow)
    : m_controller(controller), m_panelWindow(std::move(panelWindow))
{
}

PanelControllerHost::~PanelControllerHost() = default;

vavi::VaviPanelModel &PanelControllerHost::model()
{
    return m_controller.model();
}

bool PanelControllerHost::hasPanel() const
{
    return m_panelWindow() != nullptr;
}

void PanelControllerHost::hidePanel(Close reason)
{
    m_controller.hidePanel(reason);
}

void PanelControllerHost::focusPanel()
{
    if (QWindow *panel = m_panelWindow())
        panel->requestActivate();
}

bool PanelControllerHost::isPreviewOpen() const
{
    return m_controller.quickLook().isVisible();
}

void PanelControllerHost::showPreview(const vavi::VaviItem &item)
{
    m_controller.quickLook().show(item, m_controller.engine(), m_panelWindow());
}

void PanelControllerHost::closePreview()
{
    m_controller.quickLook().close();
}

bool PanelControllerHost::hasOpenMenu() const
{
    const auto *panel = qobject_cast<const KeyPanel *>(m_panelWindow());
    return panel && panel->hasOpenMenu();
}

bool PanelControllerHost::closeMenu()
{
    auto *panel = qobject_cast<KeyPanel *>(m_panelWindow());
    return panel && panel->closeMenu();
}

bool PanelControllerHost::isComposing() const
{
    // Qt Quick's text fields publish the input method's uncommitted text as `preeditText`.
    const QObject *focus = QGuiApplication::focusObject();
    // An object without that property yields an invalid variant, whose text is empty, so focus on
    // it counts as not composing.
    return focus && !focus->property("preeditText").toString().isEmpty();
}

void PanelControllerHost::sendEdit(vavi::VaviEditCommand command)
{
    // The text fields of Qt Quick answer the commands' names as methods of their own.
    QObject *focus = QGuiApplication::focusObject();
    if (!focus)
        return;
    const QByteArray method = kit::enumName(command).toLatin1();
    QMetaObject::invokeMethod(focus, method.constData());
}

PanelHost::KeyWindow PanelControllerHost::windowKind(const QWindow *window) const
{
    // Must come before the comparison: until the panel is built its window is null too, and a null
    // `window` would pass for the panel.
    if (!window)
        return KeyWindow::other;
    if (window == m_panelWindow())
        return KeyWindow::panel;
    if (const PreviewWindow *preview = m_controller.quickLook().window(); preview && window == preview)
        return KeyWindow::preview;
    return KeyWindow::other;
}

PanelHost::Watch PanelControllerHost::watchKeys(KeyHandler handler)
{
    auto filter = std::make_shared<PanelKeyFilter>(
        [this](const QWindow *window) { return windowKind(window); }, std::move(handler));
    // The closure holds the only lasting reference, so the filter goes when the closure runs or is
    // destroyed. The filter calls back into this host, which must outlive it.
    return Watch([filter]() mutable { filter.reset(); });
}

PanelHost::Place PanelControllerHost::pointerPlace() const
{
    // Asked of the X server: the window under the pointer right after the button went down.
    const QWindow *under = QGuiApplication::topLevelAt(QCursor::pos());
    // Qt finds only the application's own windows, so null means another application's window or
    // the desktop; one of ours that is neither panel nor preview ends as otherWindow.
    if (!under)
        return Place::elsewhere;
    switch (windowKind(under)) {
    case KeyWindow::panel: return Place::panel;
    case KeyWindow::preview: return Place::preview;
    case KeyWindow::other: break;
    }
    return Place::otherWindow;
}

ImageSaveDialogs *PanelControllerHost::dialogs()
{
    if (!m_dialogs) {
        QQmlEngine *engine = m_controller.qmlEngine();
        // The QML engine comes with the first show. Nothing is stored on this path, so a later
        // call tries again.
        if (!engine)
            return nullptr;
        m_dialogs = std::make_unique<ImageSaveDialogs>(*engine);
    }
    return m_dialogs.get();
}

void PanelControllerHost::chooseSaveFile(const QString &name, std::function<void(std::optional<QString>)> chosen)
{
    // Without dialogs the callback runs at once, inside this call, with no file chosen, so the
    // caller still gets its answer.
    if (ImageSaveDialogs *asker = dialogs())
        asker->chooseSaveFile(name, std::move(chosen));
    else
        chosen(std::nullopt);
}

void PanelControllerHost::showSaveFailure(const QString &why, std::function<void()> dismissed)
{
    if (ImageSaveDialogs *asker = dialogs())
        asker->showFailure(why, std::move(dismissed));
    else
        dismissed();
}

} // namespace app
