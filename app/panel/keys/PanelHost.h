#pragma once

#include "app/common/keys/KeyTranslator.h"
#include "core/models/VaviEditCommand.h"
#include "core/models/panel/VaviPanelFocus.h"
#include "core/records/VaviItem.h"
#include "kit/foundation/NotificationCenter.h"

#include <QString>

#include <functional>
#include <optional>

namespace vavi {
class VaviPanelModel;
}

namespace app {

// What the panel's key, click and effect handling needs of the panel window and its preview.
// The panel controller gives it; the tests give a fake. Main thread only.
class PanelHost {
public:
    using Close = vavi::VaviPanelFocus::Close;
    using Watch = kit::NotificationCenter::Observation;

    // The window a key-down went to.
    enum class KeyWindow { panel, preview, other };
    // What lies under the pointer.
    enum class Place { elsewhere, panel, preview, otherWindow };
    // Told every key-down of this application's windows before they see it; true swallows it.
    using KeyHandler = std::function<bool(const KeyTranslator::Event &, KeyWindow)>;

    virtual ~PanelHost() = default;

    virtual vavi::VaviPanelModel &model() = 0;
    // Whether the panel window was ever built.
    virtual bool hasPanel() const = 0;
    virtual void hidePanel(Close reason) = 0;
    // Makes the panel the window that takes the keys again.
    virtual void focusPanel() = 0;

    virtual bool isPreviewOpen() const = 0;
    virtual void showPreview(const vavi::VaviItem &item) = 0;
    virtual void closePreview() = 0;

    // Whether a menu of the panel is open, and closing it; false when none was open.
    virtual bool hasOpenMenu() const = 0;
    virtual bool closeMenu() = 0;

    // Whether the focused text field holds input-method text not yet committed.
    virtual bool isComposing() const = 0;
    // Runs the focused text field's own editing action.
    virtual void sendEdit(vavi::VaviEditCommand command) = 0;

    [[nodiscard]] virtual Watch watchKeys(KeyHandler handler) = 0;
    // Asked right after a button went down somewhere on the screen.
    virtual Place pointerPlace() const = 0;

    // Asks the user where to save a file, proposing `name`; `chosen` runs once, with the path, or
    // with nothing when the user cancelled. Never blocks.
    virtual void chooseSaveFile(const QString &name, std::function<void(std::optional<QString> path)> chosen) = 0;
    // Tells the user that saving failed and why; `dismissed` runs once the user has read it.
    virtual void showSaveFailure(const QString &why, std::function<void()> dismissed) = 0;
};

} // namespace app
