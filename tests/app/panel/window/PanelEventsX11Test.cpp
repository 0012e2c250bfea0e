#include "app/panel/window/PanelEvents.h"

#include "app/common/preview/window/PreviewWindow.h"
#include "tests/app/panel/PanelEventsRig.h"
#include "tests/support/CaseName.h"
#include "tests/support/PasteTarget.h"

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QRasterWindow>

using namespace Qt::StringLiterals;
using paneltest::clickAt;
using paneltest::EventsRig;
using paneltest::settled;

namespace {

// The stand-in view draws without OpenGL: the virtual display's software OpenGL driver keeps
// allocations until exit and is unloaded before the leak checker could name it.
class PanelEventsX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
};

// Where a click outside the panel lands: the desktop itself or another application's window.
enum class Outside { root, otherApplication };

void PrintTo(Outside place, std::ostream *out)
{
    *out << (place == Outside::root ? "root" : "otherApplication");
}

class PanelEventsOutsideX11 : public PanelEventsX11, public ::testing::WithParamInterface<Outside> {};

TEST_P(PanelEventsOutsideX11, AClickOutsideClosesAClickOnTheCardDoesNot)
{
    PasteTarget target;
    ASSERT_TRUE(target.start());
    // Opened over the middle of the screen, the panel leaves its corners free: the helper's
    // window goes top left, before the panel shows, so that it is neither under the click on
    // the card nor still arriving, and taking the front, once the panel is up. The desktop is
    // clicked bottom right. The helper is the front application when the panel opens, as a
    // user's would be, and had the focus given before: the window manager gives a new window
    // the focus as it maps it, which must not come while the panel is up.
    ASSERT_TRUE(runTool(u"xdotool"_s, {u"windowmove"_s, u"--sync"_s, QString::number(target.window()), u"0"_s, u"0"_s}));
    ASSERT_TRUE(target.activate());
    const QPoint inTarget(40, 40), onDesktop(1270, 790);
    EventsRig rig;
    ASSERT_TRUE(rig.pointer.isAvailable());
    ASSERT_TRUE(rig.show());
    // On a busy machine the window manager can still be placing the window when it is first
    // shown; the card is clicked where the window stays.
    ASSERT_TRUE(settled(*rig.rig.controller->panel()));
    const QRect panel = rig.rig.controller->panel()->geometry();
    // The stand-in card starts 72 and 30 pixels into the window.
    ASSERT_TRUE(clickAt(panel.topLeft() + QPoint(72 + 40, 30 + 40)));
    QTest::qWait(300);
    EXPECT_TRUE(rig.rig.controller->isShown());

    ASSERT_FALSE(panel.contains(inTarget) || panel.contains(onDesktop));
    ASSERT_TRUE(clickAt(GetParam() == Outside::root ? onDesktop : inTarget));
    EXPECT_EQ(rig.closedHandingBack(), true);
}

INSTANTIATE_TEST_SUITE_P(Places, PanelEventsOutsideX11, ::testing::Values(Outside::root, Outside::otherApplication), testenv::caseName);

TEST_F(PanelEventsX11, AClickInAnotherWindowOfOursHandsOverToIt)
{
    EventsRig rig;
    QRasterWindow library;
    library.setGeometry(QRect(1100, 650, 120, 100));
    library.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&library));
    ASSERT_TRUE(rig.show());
    ASSERT_TRUE(clickAt(library.geometry().center()));
    EXPECT_EQ(rig.closedHandingBack(), false);
}

// In a process of its own, as a suite: a window an earlier case showed and closed can still be
// leaving the window manager's focus order when this case clicks.
class PanelEventsPreviewX11 : public PanelEventsX11 {};

TEST_F(PanelEventsPreviewX11, ThePreviewTakesItsOwnClicksAndKeysButEscape)
{
    EventsRig rig;
    rig.rig.engine.copyAndTick(enginetest::textCopy(u"alpha"_s));
    const vavi::VaviItem item = rig.rig.engine.engine->model().library.items.constFirst();
    ASSERT_TRUE(rig.show());
    rig.events->responder().perform(vavi::VaviPanelEffect::quickLook(item));
    app::VaviPanelQuickLook &quickLook = rig.rig.controller->quickLook();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quickLook.isVisible() && quickLook.window(); }, 3000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(quickLook.window()));
    // The window manager may still be placing the preview: the click goes where it settled, and
    // where this process knows it to be, which is where the click is looked up.
    ASSERT_TRUE(settled(*quickLook.window()));

    ASSERT_TRUE(clickAt(quickLook.window()->geometry().center()));
    QTest::qWait(300);
    EXPECT_TRUE(rig.rig.controller->isShown());

    QTest::keyClick(quickLook.window(), Qt::Key_Down);
    EXPECT_TRUE(quickLook.isVisible());
    QTest::keyClick(quickLook.window(), Qt::Key_Escape);
    EXPECT_FALSE(quickLook.isVisible());
    EXPECT_TRUE(rig.rig.controller->isShown());
}

} // namespace
