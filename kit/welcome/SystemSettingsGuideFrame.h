#pragma once

#include "kit/welcome/GuideDesktop.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Where the settings guide's panel goes: pinned to the lower part of the settings
// application's main window, over the part right of its sidebar. Screen coordinates, y down.
namespace kit::SystemSettingsGuideFrame {

// The panel, with a transparent margin of `capsuleMargin` around its capsule for the shadow.
inline constexpr QSizeF panelSize{468, 112};
inline constexpr double capsuleMargin = 24;
// A settings window at least this wide shows a sidebar the capsule keeps clear of.
inline constexpr double sidebarWindowWidth = 640;
inline constexpr double sidebarWidth = 232;
// The capsule's lower edge sits this far above the window's.
inline constexpr double bottomGap = 18;
// Smaller windows (dialogs, popovers) are not followed; a window must exceed both.
inline constexpr double leastWidth = 300;
inline constexpr double leastHeight = 200;

// The window to follow among `windows` (topmost first): a shown normal window of `pid` larger
// than the least size, the largest by area, the topmost of equal ones.
std::optional<QRectF> settingsWindow(qint32 pid, const QList<GuideDesktop::Window> &windows);
// The panel's frame over a settings window.
QRectF panelFrame(const QRectF &window);
// The panel's frame for this desktop, or none when the settings application (`settingsID`,
// never an empty one) is not in front or has no window to follow.
std::optional<QRectF> guideFrame(const std::optional<GuideDesktop::FrontApp> &front, const QString &settingsID,
                                 const QList<GuideDesktop::Window> &windows);

} // namespace kit::SystemSettingsGuideFrame
