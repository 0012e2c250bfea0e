#pragma once

#include "kit/welcome/qml/SystemSettingsGuidePanel.h"

#include <QQuickWindow>

#include <memory>

class QQmlEngine;

namespace kit {

class SystemSettingsGuide;

// The guide's panel as a real window: a 468 × 112 frameless tool window that stays above others,
// never takes the focus and shows SystemSettingsGuideView for its guide.
class SystemSettingsGuideWindow final : public SystemSettingsGuidePanel {
public:
    // `engine` has Pellmar.Welcome installed and outlives the window.
    SystemSettingsGuideWindow(QQmlEngine &engine, SystemSettingsGuide &guide);
    ~SystemSettingsGuideWindow() override;

    // A factory for SystemSettingsGuide that makes panels of this kind in `engine`.
    static auto factory(QQmlEngine &engine)
    {
        return [&engine](SystemSettingsGuide &guide) -> std::unique_ptr<SystemSettingsGuidePanel> {
            return std::make_unique<SystemSettingsGuideWindow>(engine, guide);
        };
    }

    bool isVisible() const override;
    QRectF frame() const override;
    void setFrame(const QRectF &frame) override;
    void show() override;
    void hide() override;

    QQuickWindow &window() { return m_window; }

private:
    QQuickWindow m_window;
    // The frame last asked for: the window's own is in whole pixels.
    QRectF m_frame;
    std::unique_ptr<QObject> m_view;
};

} // namespace kit
