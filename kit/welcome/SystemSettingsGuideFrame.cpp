/*
 * Finds where the guide panel belongs on the present desktop. The front application must be the
 * settings application; its process id then selects a window from the list, and the panel is
 * placed from that window's frame. An empty result at either step means there is no place for the
 * panel.
 */
#include "kit/welcome/SystemSettingsGuideFrame.h"

#include <cmath>

namespace kit::SystemSettingsGuideFrame {

std::optional<QRectF> settingsWindow(qint32 pid, const QList<GuideDesktop::Window> &windows)
{
    std::optional<QRectF> chosen;
    // Kept beside the frame so that each candidate is compared with the best so far in a single
    // pass.
    double chosenArea = 0;
    for (const GuideDesktop::Window &window : windows) {
        const QRectF &frame = window.frame;
        if (window.pid != pid || window.type != GuideDesktop::Window::Type::normal || window.hidden)
            continue;
        // `!(a > b)` also turns away a frame that is not a number.
        if (!(frame.width() > leastWidth) || !(frame.height() > leastHeight) || !std::isfinite(frame.x())
            || !std::isfinite(frame.y()) || !std::isfinite(frame.width()) || !std::isfinite(frame.height()))
            continue;
        // Only a strictly larger window replaces one above it.
        const double area = frame.width() * frame.height();
        if (!chosen || area > chosenArea) {
            chosen = frame;
            chosenArea = area;
        }
    }
    return chosen;
}

QRectF panelFrame(const QRectF &window)
{
    const double left = window.left() + (window.width() >= sidebarWindowWidth ? sidebarWidth : 0.0);
    // Centred in the part right of the sidebar. For a window at (100, 100) of 800 × 600, left is
    // 332 and x = 332 + (568 − 468) / 2 = 382; y = 700 − 18 + 24 − 112 = 594, which puts the
    // capsule's lower edge at 682.
    const double x = left + (window.right() - left - panelSize.width()) * 0.5;
    // The capsule's lower edge is the panel's less its margin.
    const double y = window.bottom() - bottomGap + capsuleMargin - panelSize.height();
    return {QPointF(x, y), panelSize};
}

std::optional<QRectF> guideFrame(const std::optional<GuideDesktop::FrontApp> &front, const QString &settingsID,
                                 const QList<GuideDesktop::Window> &windows)
{
    // The empty check comes first because an empty settingsID would otherwise match a front
    // application whose desktopId is empty too.
    if (settingsID.isEmpty() || !front || front->desktopId != settingsID)
        return std::nullopt;
    const std::optional<QRectF> window = settingsWindow(front->pid, windows);
    if (!window)
        return std::nullopt;
    return panelFrame(*window);
}

} // namespace kit::SystemSettingsGuideFrame
