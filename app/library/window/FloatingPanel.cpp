#include "app/library/window/FloatingPanel.h"

namespace app {

namespace {

class NoPanel final : public FloatingPanel {
public:
    bool panelShown() const override { return false; }
    void hidePanelForOurWindow() override {}
    void showPanel() override {}
    void addToPanelStack(const QUuid &) override {}
};

} // namespace

std::unique_ptr<FloatingPanel> FloatingPanel::none()
{
    return std::make_unique<NoPanel>();
}

} // namespace app
