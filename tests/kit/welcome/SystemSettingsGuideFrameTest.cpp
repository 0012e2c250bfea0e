/*
 * Checks where the guide panel goes beside the settings application's window. settingsWindow picks
 * a window from the desktop's list, panelFrame places the panel over it, and guideFrame joins the
 * two, giving a frame only while the settings application is in front. The tables cover the size
 * limits, ties and cases with no result.
 */
#include "kit/welcome/SystemSettingsGuideFrame.h"

#include <gtest/gtest.h>

using Window = kit::GuideDesktop::Window;
using Front = kit::GuideDesktop::FrontApp;
namespace guide = kit::SystemSettingsGuideFrame;

namespace {

const QString settingsID = QStringLiteral("org.gnome.Settings");
constexpr qint32 settingsPID = 400;

// Builds a window that qualifies by default, so a row names only what it changes. The function
// under test has the same name and is called through guide::.
Window settingsWindow(QRectF frame, Window::Type type = Window::Type::normal, qint32 pid = settingsPID)
{
    return {.pid = pid, .type = type, .hidden = false, .frame = frame};
}

TEST(SystemSettingsGuideFrameTest, PanelSitsOverTheContentPartNearTheBottom)
{
    const struct {
        const char *name;
        QRectF window;
        QRectF panel;
    } cases[] = {
        // 640 wide counts as wide: the sidebar's 232 points are left out.
        {"wide", QRectF(100, 100, 640, 500), QRectF(100 + 232 + (740 - 332 - 468) * 0.5, 600 - 18 + 24 - 112, 468, 112)},
        {"narrow", QRectF(100, 100, 639.5, 500), QRectF(100 + (739.5 - 100 - 468) * 0.5, 494, 468, 112)},
    };
    // In the wide case the content part is 740 − 332 = 408 points, narrower than the panel's 468,
    // so the panel starts 30 points left of it, at 302. Its top is 600 − 18 + 24 − 112 = 494. Half
    // a point narrower, the whole width counts and the panel starts at 185.75.
    for (const auto &c : cases)
        EXPECT_EQ(guide::panelFrame(c.window), c.panel) << c.name;
}

TEST(SystemSettingsGuideFrameTest, ChoosesTheLargestQualifyingWindow)
{
    // 800 × 600 and 600 × 800 both cover 480000, so the two tie rows turn on list order alone: the
    // first listed wins.
    const QRectF big(0, 0, 800, 600);
    const QRectF equal(50, 50, 600, 800);
    const struct {
        const char *name;
        QList<Window> windows;
        std::optional<QRectF> chosen;
    } cases[] = {
        {"none", {}, std::nullopt},
        {"exactly 300 wide", {settingsWindow(QRectF(0, 0, 300, 500))}, std::nullopt},
        {"exactly 200 high", {settingsWindow(QRectF(0, 0, 500, 200))}, std::nullopt},
        {"just over", {settingsWindow(QRectF(0, 0, 300.5, 200.5))}, QRectF(0, 0, 300.5, 200.5)},
        {"largest wins", {settingsWindow(QRectF(0, 0, 400, 300)), settingsWindow(big)}, big},
        {"equal areas: topmost", {settingsWindow(big), settingsWindow(equal)}, big},
        {"equal areas: topmost again", {settingsWindow(equal), settingsWindow(big)}, equal},
        {"dock ignored", {settingsWindow(QRectF(0, 0, 2000, 1000), Window::Type::other), settingsWindow(big)}, big},
        {"other process", {settingsWindow(big, Window::Type::normal, 401)}, std::nullopt},
        {"hidden", {Window{.pid = settingsPID, .hidden = true, .frame = big}}, std::nullopt},
        {"no process", {Window{.pid = std::nullopt, .frame = big}}, std::nullopt},
    };
    // The limits are exclusive: a window must be wider than 300 and higher than 200. Type, process
    // and visibility are tested before size matters, so the larger dock loses.
    for (const auto &c : cases)
        EXPECT_EQ(guide::settingsWindow(settingsPID, c.windows), c.chosen) << c.name;
}

TEST(SystemSettingsGuideFrameTest, FollowsOnlyTheSettingsApplicationInFront)
{
    const QList<Window> windows{settingsWindow(QRectF(0, 0, 800, 600))};
    const QRectF placed = guide::panelFrame(QRectF(0, 0, 800, 600));
    const struct {
        const char *name;
        std::optional<Front> front;
        QString id;
        std::optional<QRectF> frame;
    } cases[] = {
        {"in front", Front{settingsID, settingsPID}, settingsID, placed},
        {"another in front", Front{QStringLiteral("org.gnome.Terminal"), settingsPID}, settingsID, std::nullopt},
        {"nothing in front", std::nullopt, settingsID, std::nullopt},
        {"no settings application", Front{QString(), settingsPID}, QString(), std::nullopt},
    };
    // The second row keeps the settings process number and changes only the identifier, so the
    // identifier must match too. In the last row both identifiers are empty and therefore equal,
    // which must still give no frame.
    for (const auto &c : cases)
        EXPECT_EQ(guide::guideFrame(c.front, c.id, windows), c.frame) << c.name;
}

} // namespace
