#pragma once

#include "kit/widgets/menubar/MenuBarPressGuard.h"

#include <QQuickWindow>
#include <QSize>

namespace kit {

// The window a menu-bar application shows its panel in: frameless, above other windows, kept
// out of the taskbar, and transparent around its content. It never loses a click that began
// before it opened (MenuBarPressGuard). It looks the same with or without the focus: its
// content is drawn by the application, which is given no "inactive" state to draw. Main
// thread only.
class MenuBarPanelWindow final : public QQuickWindow {
public:
    explicit MenuBarPanelWindow(QSize size);

    bool takesKey() const { return m_takesKey; }
    // Without the key the panel is never given the keyboard focus.
    void setTakesKey(bool takes);

protected:
    bool event(QEvent *event) override;

private:
    void applyFlags();

    bool m_takesKey = true;
    MenuBarPressGuard m_pressGuard;
};

} // namespace kit
