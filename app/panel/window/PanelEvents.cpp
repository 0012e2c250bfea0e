/*
 * Builds the host, then the responder that works through it, and hooks the responder into the
 * controller's routing, so that shows, hides, effects and paste waits reach it. The controller is
 * only borrowed: it must still be alive when this object goes, because the destructor hands it an
 * empty routing.
 */
#include "app/panel/window/PanelEvents.h"

#include "app/panel/window/VaviPanelController.h"
#include "app/common/preview/window/VaviPanelQuickLook.h"
#include "core/capture/engine/VaviEngine.h"

#include <QPointer>

namespace app {

PanelEvents::PanelEvents(VaviPanelController &controller, std::function<QWindow *()> panelWindow, Services services)
    : m_controller(controller), m_host(std::make_unique<PanelControllerHost>(controller, std::move(panelWindow)))
{
    vavi::VaviEngine &engine = controller.engine();
    m_responder = std::make_unique<PanelResponder>(PanelResponder::Services{
        .host = *m_host,
        .focus = controller.focus(),
        .pointer = services.pointer,
        .pasteChords = services.pasteChords,
        .workspace = services.workspace,
        .resetTap = std::move(services.resetTap),
        .showSettings = std::move(services.showSettings),
        .imageBytes = [&engine, &controller](const vavi::VaviItem &item,
                                             std::function<void(std::optional<QByteArray>)> answer) {
            // Both captures refer to the objects themselves, not to the constructor's local names,
            // so they stay valid after it returns while engine and controller live.
            engine.pasting().loadImageData(item.id, &controller, std::move(answer));
        },
        .scheduler = services.scheduler,
    });
    // The controller keeps the closures below; the guarded pointer turns a call that comes after
    // the responder's end into nothing.
    QPointer<PanelResponder> responder(m_responder.get());
    controller.setRouting({
        .installMonitors = [responder] { if (responder) responder->installMonitors(); },
        .removeMonitors = [responder] { if (responder) responder->removeMonitors(); },
        .performEffect = [responder](const vavi::VaviPanelEffect &effect) { if (responder) responder->perform(effect); },
        .updatePasteWatch = [responder](bool waiting) { if (responder) responder->updatePasteWatch(waiting); },
    });
    // The preview's own button shows its file as a reveal from the panel would.
    QObject::connect(&controller.quickLook(), &VaviPanelQuickLook::revealRequested, m_responder.get(),
                     [responder](const QUrl &file) {
                         if (responder)
                             responder->perform(vavi::VaviPanelEffect::reveal({file}));
                     });
}

PanelEvents::~PanelEvents()
{
    // Runs before the members go: the responder is destroyed first, then the host it was given, in
    // reverse order of declaration.
    m_controller.setRouting({});
}

} // namespace app
