#include "kit/house/HouseAppearance.h"
#include "kit/welcome/SystemSettingsGuideFrame.h"
#include "kit/welcome/qml/HouseWelcomeQmlModule.h"
#include "kit/welcome/qml/SystemSettingsGuide.h"
#include "kit/welcome/qml/SystemSettingsGuideWindow.h"
#include "platform/fake/ManualScheduler.h"
#include "platform/x11/X11GuideDesktop.h"
#include "tests/support/PasteTarget.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString settingsID = u"org.gnome.Settings"_s;

// The guide with its real panel, following a stand-in settings application (the helper
// x11_settings_app) through the window manager; the test moves its timer on by hand.
class SystemSettingsGuideX11 : public ::testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // Qt keeps the software-rendered window's paint engines until the process ends.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        kit::HouseWelcomeQmlModule::install(engine, &appearance);
        guide = std::make_unique<kit::SystemSettingsGuide>(
            scheduler, desktop, kit::SystemSettingsGuide::Setup{.settingsDesktopID = settingsID},
            kit::SystemSettingsGuideWindow::factory(engine));
        guide->show(u"Pellmar Clipboard"_s, u"Find Pellmar Clipboard"_s, u"Switch it on"_s, u"Allowed"_s);
    }

    // Starts the settings application with these windows and brings its first one to the front.
    std::unique_ptr<PasteTarget> settings(const QStringList &windows)
    {
        QStringList options{u"--id"_s, settingsID};
        for (const QString &window : windows)
            options << u"--window"_s << window;
        auto app = std::make_unique<PasteTarget>(options, QString(), u"x11_settings_app"_s);
        if (!app->start() || !app->activate())
            return nullptr;
        return app;
    }

    // One look of the guide, after the window manager has settled.
    void tick()
    {
        QTest::qWait(100);
        scheduler.advance(kit::SystemSettingsGuide::followInterval);
    }

    kit::SystemSettingsGuidePanel &panel() { return *guide->panel(); }

    // Where the window manager put the window of `size` of the application `pid`: a window asks
    // for a place and the window manager has the last word.
    std::optional<QRectF> placed(qint32 pid, QSizeF size)
    {
        for (const kit::GuideDesktop::Window &window : desktop.windows())
            if (window.pid == pid && window.frame.size() == size)
                return window.frame;
        return std::nullopt;
    }

    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    platform::ManualScheduler scheduler;
    platform::X11GuideDesktop desktop{nullptr};
    std::unique_ptr<kit::SystemSettingsGuide> guide;
};

TEST_F(SystemSettingsGuideX11, FollowsTheSettingsWindowOnlyWhileItIsInFront)
{
    PasteTarget other;
    ASSERT_TRUE(other.start() && other.activate());
    tick();
    ASSERT_NE(guide->panel(), nullptr);
    EXPECT_FALSE(panel().isVisible()) << "nothing to follow";

    auto app = settings({u"800x600+100+80"_s});
    ASSERT_TRUE(app);
    tick();
    EXPECT_TRUE(panel().isVisible());
    const std::optional<QRectF> window = placed(app->pid(), {800, 600});
    ASSERT_TRUE(window);
    EXPECT_EQ(panel().frame(), kit::SystemSettingsGuideFrame::panelFrame(*window));

    ASSERT_TRUE(other.activate());
    tick();
    EXPECT_FALSE(panel().isVisible()) << "another application in front";

    ASSERT_TRUE(app->activate());
    tick();
    EXPECT_TRUE(panel().isVisible());
    guide->hide();
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(guide->isFollowing());
    EXPECT_EQ(scheduler.waiting(), 0);
}

TEST_F(SystemSettingsGuideX11, ChoosesTheWindowItFollows)
{
    const struct {
        const char *name;
        QStringList windows;
        std::optional<QSizeF> followed;
    } cases[] = {
        {"640 wide", {u"640x500+100+80"_s}, QSizeF(640, 500)},
        {"639 wide", {u"639x500+100+80"_s}, QSizeF(639, 500)},
        {"300 wide", {u"300x500+100+80"_s}, std::nullopt},
        {"200 high", {u"500x200+100+80"_s}, std::nullopt},
        // The first window is brought to the front, so of equal areas it is the one followed.
        {"equal areas", {u"800x600+100+80"_s, u"600x800+200+60"_s}, QSizeF(800, 600)},
        {"a dock is not followed", {u"700x500+150+90"_s, u"1000x700+0+0:dock"_s}, QSizeF(700, 500)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto app = settings(c.windows);
        ASSERT_TRUE(app);
        tick();
        EXPECT_EQ(panel().isVisible(), c.followed.has_value());
        if (c.followed) {
            const std::optional<QRectF> window = placed(app->pid(), *c.followed);
            ASSERT_TRUE(window);
            EXPECT_EQ(panel().frame(), kit::SystemSettingsGuideFrame::panelFrame(*window));
        }
        app->stop();
        tick();
        EXPECT_FALSE(panel().isVisible()) << "the settings application has gone";
    }
}

TEST_F(SystemSettingsGuideX11, ShowingAgainKeepsOnePanelWindow)
{
    const auto guideWindows = [] {
        int count = 0;
        for (QWindow *window : QGuiApplication::topLevelWindows())
            count += window->flags().testFlag(Qt::WindowDoesNotAcceptFocus) ? 1 : 0;
        return count;
    };
    guide->show(u"Pellmar Clipboard"_s, u"Again"_s, u"Switch it on"_s, u"Allowed"_s);
    EXPECT_EQ(guideWindows(), 1);
    EXPECT_EQ(scheduler.waiting(), 1);
    EXPECT_EQ(guide->title(), u"Again"_s);
}

} // namespace
