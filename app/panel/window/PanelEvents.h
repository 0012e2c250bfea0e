#pragma once

#include "app/panel/window/PanelControllerHost.h"
#include "app/panel/keys/PanelResponder.h"

#include <functional>
#include <memory>

class QWindow;

namespace platform {
class ModifierMonitor;
class PasteChords;
class Workspace;
} // namespace platform

namespace app {

class VaviPanelController;

// Plugs the key, click and effect handling into the panel controller: its monitors go in with
// every show and out with every hide, the model's effects and the paste watch go through it, and
// the preview's "Show in Folder" reveals through the same workspace. Made once, after the
// controller, and kept as long as it. Main thread only.
class PanelEvents {
public:
    struct Services {
        platform::ModifierMonitor &pointer;
        platform::PasteChords &pasteChords;
        platform::Workspace &workspace;
        std::function<void()> resetTap;
        std::function<void()> showSettings;
        kit::Scheduler &scheduler;
    };

    // `panelWindow` gives the controller's panel window, null before the first show.
    PanelEvents(VaviPanelController &controller, std::function<QWindow *()> panelWindow, Services services);
    ~PanelEvents();
    PanelEvents(const PanelEvents &) = delete;
    PanelEvents &operator=(const PanelEvents &) = delete;

    PanelResponder &responder() { return *m_responder; }

private:
    VaviPanelController &m_controller;
    std::unique_ptr<PanelControllerHost> m_host;
    std::unique_ptr<PanelResponder> m_responder;
};

} // namespace app
