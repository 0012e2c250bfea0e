#pragma once

#include "app/common/preview/image/ImageSaveDialogs.h"
#include "app/panel/keys/PanelHost.h"


#include <functional>
#include <memory>

class QWindow;

namespace app {

class VaviPanelController;

// The panel window and its preview as the key, click and effect handling sees them, over the
// panel controller. Main thread only; the controller must outlive it.
class PanelControllerHost final : public PanelHost {
public:
    // `panelWindow` gives the panel's window, or null before it was built.
    PanelControllerHost(VaviPanelController &controller, std::function<QWindow *()> panelWindow);
    PanelControllerHost(const PanelControllerHost &) = delete;
    PanelControllerHost &operator=(const PanelControllerHost &) = delete;
    ~PanelControllerHost() override;

    vavi::VaviPanelModel &model() override;
    bool hasPanel() const override;
    void hidePanel(Close reason) override;
    void focusPanel() override;
    bool isPreviewOpen() const override;
    void showPreview(const vavi::VaviItem &item) override;
    void closePreview() override;
    bool hasOpenMenu() const override;
    bool closeMenu() override;
    bool isComposing() const override;
    void sendEdit(vavi::VaviEditCommand command) override;
    [[nodiscard]] Watch watchKeys(KeyHandler handler) override;
    Place pointerPlace() const override;
    void chooseSaveFile(const QString &name, std::function<void(std::optional<QString>)> chosen) override;
    void showSaveFailure(const QString &why, std::function<void()> dismissed) override;

    // Which of the panel's windows `window` is.
    KeyWindow windowKind(const QWindow *window) const;

private:
    ImageSaveDialogs *dialogs();

    VaviPanelController &m_controller;
    std::function<QWindow *()> m_panelWindow;
    std::unique_ptr<ImageSaveDialogs> m_dialogs;
};

} // namespace app
