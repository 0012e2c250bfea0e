#pragma once

#include <QRectF>

namespace kit {

// The floating panel the settings guide places: a window that never takes the focus. Tests
// record what the guide does with it.
class SystemSettingsGuidePanel {
public:
    virtual ~SystemSettingsGuidePanel() = default;

    virtual bool isVisible() const = 0;
    virtual QRectF frame() const = 0;
    virtual void setFrame(const QRectF &frame) = 0;
    // Shows it above other windows without activating this application.
    virtual void show() = 0;
    virtual void hide() = 0;
};

} // namespace kit
