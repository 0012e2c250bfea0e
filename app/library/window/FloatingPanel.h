#pragma once

#include <QUuid>

#include <memory>

namespace app {

// What the library window asks of the floating panel: whether it is up, closing it when the
// window comes forward, and opening it with copies on its paste stack (a pinboard pasted as a
// stack). The shell answers with its panel, tests and benchmarks with a fake. Main thread only.
class FloatingPanel {
public:
    virtual ~FloatingPanel() = default;

    // Whether the panel is on the screen and shown; one already fading out is not.
    virtual bool panelShown() const = 0;
    // Closes it for one of this application's windows.
    virtual void hidePanelForOurWindow() = 0;
    virtual void showPanel() = 0;
    virtual void addToPanelStack(const QUuid &id) = 0;

    // A panel that is never shown and does nothing: the library window's own when it is given
    // none.
    static std::unique_ptr<FloatingPanel> none();
};

} // namespace app
