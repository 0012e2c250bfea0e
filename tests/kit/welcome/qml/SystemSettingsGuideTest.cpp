/*
 * Drives the settings guide by hand against a fake desktop, a manual scheduler and a panel that
 * only records what it is told. A test sets which application is in front and which windows exist,
 * advances the scheduler by one follow interval, and then reads the panel's visibility and frame.
 * Changes to the desktop are thus seen at a tick, not when they are made. The guide owns the
 * panel; the fixture keeps a plain pointer to it for the checks.
 */
#include "kit/welcome/SystemSettingsGuideFrame.h"
#include "kit/welcome/qml/SystemSettingsGuide.h"
#include "platform/fake/FakeGuideDesktop.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using Window = kit::GuideDesktop::Window;

namespace {

const QString settingsID = QStringLiteral("org.gnome.Settings");

class RecordingPanel final : public kit::SystemSettingsGuidePanel {
public:
    bool isVisible() const override { return visible; }
    QRectF frame() const override { return placed; }
    void setFrame(const QRectF &frame) override
    {
        placed = frame;
        ++frameSets;
    }
    void show() override { visible = true; }
    void hide() override { visible = false; }

    bool visible = false;
    QRectF placed;
    // Counts calls, so a repeated placement at the same frame shows up too.
    int frameSets = 0;
};

class SystemSettingsGuideTest : public ::testing::Test {
protected:
    // The factory passed in hands the new panel to the guide and leaves its address in the
    // fixture. That address is valid only while the returned guide lives, and is null until a
    // panel has been made.
    std::unique_ptr<kit::SystemSettingsGuide> makeGuide(QString id)
    {
        return std::make_unique<kit::SystemSettingsGuide>(
            scheduler, desktop, kit::SystemSettingsGuide::Setup{.settingsDesktopID = std::move(id)},
            [this](kit::SystemSettingsGuide &) {
                ++panelsMade;
                auto made = std::make_unique<RecordingPanel>();
                panel = made.get();
                return made;
            });
    }

    void settingsInFront(QRectF window = QRectF(100, 100, 800, 600))
    {
        desktop.front = kit::GuideDesktop::FrontApp{settingsID, 400};
        // The window carries the same process id, 400, as the application in front, which ties the
        // two together.
        desktop.list = {Window{.pid = 400, .frame = window}};
    }

    static constexpr double tick = kit::SystemSettingsGuide::followInterval;

    platform::ManualScheduler scheduler;
    platform::FakeGuideDesktop desktop;
    RecordingPanel *panel = nullptr;
    int panelsMade = 0;
};

TEST_F(SystemSettingsGuideTest, ShowsOnlyWhileTheSettingsApplicationIsInFront)
{
    auto guide = makeGuide(settingsID);
    guide->show(u"Pellmar"_s, u"Find Pellmar"_s, u"Switch it on"_s, u"Done"_s);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->visible) << "the first tick shows it";

    scheduler.advance(tick);
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(desktop.windowReads, 0) << "the window list is read only with the settings in front";

    settingsInFront();
    scheduler.advance(tick);
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(panel->placed, kit::SystemSettingsGuideFrame::panelFrame(QRectF(100, 100, 800, 600)));

    // A window that does not move is placed once.
    scheduler.advance(5 * tick);
    // Still one after five more ticks: an unchanged window frame must not lead to another
    // setFrame().
    EXPECT_EQ(panel->frameSets, 1);

    // The window list still holds the settings window, so the application in front alone decides
    // that the panel hides.
    desktop.front = kit::GuideDesktop::FrontApp{u"org.gnome.Terminal"_s, 500};
    scheduler.advance(tick);
    EXPECT_FALSE(panel->visible);

    settingsInFront(QRectF(100, 100, 300, 600));
    scheduler.advance(tick);
    EXPECT_FALSE(panel->visible) << "a 300-wide window is not followed";
}

TEST_F(SystemSettingsGuideTest, ShowTwiceKeepsOnePanelAndOneTimer)
{
    auto guide = makeGuide(settingsID);
    guide->show(u"Pellmar"_s, u"First"_s, u"a"_s, u"Done"_s);
    // Granted before the second show(), so the check below proves that showing again clears the
    // state.
    guide->markGranted();
    guide->show(u"Pellmar"_s, u"Second"_s, u"b"_s, u"Done"_s);
    EXPECT_EQ(panelsMade, 1);
    // A second timer would make the guide look twice per interval and would outlive a single
    // cancel.
    EXPECT_EQ(scheduler.waiting(), 1);
    EXPECT_EQ(guide->title(), u"Second"_s);
    EXPECT_EQ(guide->grantedDetail(), u"Taking you back…"_s);
    EXPECT_FALSE(guide->granted());
    EXPECT_TRUE(guide->isFollowing());

    settingsInFront();
    scheduler.advance(tick);
    guide->markGranted();
    EXPECT_TRUE(guide->granted());
    EXPECT_TRUE(panel->visible) << "granted, it keeps following";

    guide->hide();
    EXPECT_FALSE(panel->visible);
    EXPECT_FALSE(guide->isFollowing());
    EXPECT_EQ(scheduler.waiting(), 0);
    // Time goes on after hide() with the settings still in front; a timer left running would bring
    // the panel back.
    scheduler.advance(10 * tick);
    EXPECT_FALSE(panel->visible);
}

TEST_F(SystemSettingsGuideTest, WithoutASettingsApplicationItNeverShows)
{
    auto guide = makeGuide(QString());
    settingsInFront();
    // Needs settingsInFront() first, since it reaches into the optional. With both ids empty a
    // plain comparison would match, yet the guide must not take that for the settings application.
    desktop.front->desktopId.clear();
    guide->show(u"Pellmar"_s, u"Find Pellmar"_s, u"Switch it on"_s, u"Done"_s);
    scheduler.advance(3 * tick);
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(desktop.windowReads, 0);
}

TEST_F(SystemSettingsGuideTest, ALostDisplayHidesThePanel)
{
    auto guide = makeGuide(settingsID);
    guide->show(u"Pellmar"_s, u"Find Pellmar"_s, u"Switch it on"_s, u"Done"_s);
    settingsInFront();
    scheduler.advance(tick);
    ASSERT_TRUE(panel->visible);
    // A display that cannot be reached answers nothing.
    desktop.front.reset();
    // With no application in front and no windows, the next tick has nothing to follow and hides
    // the panel.
    desktop.list.clear();
    scheduler.advance(tick);
    EXPECT_FALSE(panel->visible);
}

} // namespace
