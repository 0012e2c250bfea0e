#include "app/panel/window/KeyPanel.h"

#include "tests/app/panel/PanelEventsRig.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Qt::StringLiterals;
using app::KeyPanel;
using paneltest::EventsRig;

namespace {

// Where on the real cards the pointer goes down.
enum class Spot { background, pill };
// A press let go where it went down, or carried well past the drag distance before the release.
enum class Gesture { click, drag };

struct PressCase {
    const char *name;
    Spot spot;
    Gesture gesture;
    // Whether the window manager is asked to move the window.
    bool handsAMove;
};

// The screen point of `spot` on the shown panel's real view; none when the view lacks it.
std::optional<QPoint> screenPoint(const KeyPanel &panel, QQuickItem &root, Spot spot)
{
    QQuickItem *header = panelview::PanelViewRig::all(&root, u"header"_s).value(0);
    QQuickItem *pills = panelview::PanelViewRig::all(&root, u"pills"_s).value(0);
    QQuickItem *count = panelview::PanelViewRig::all(&root, u"countLine"_s).value(0);
    if (!header || !pills || !count || pills->childItems().isEmpty())
        return std::nullopt;
    QPointF point;
    if (spot == Spot::pill) {
        const QQuickItem *pill = pills->childItems().constFirst();
        point = pill->mapToScene(QPointF(pill->width() / 2, pill->height() / 2));
    } else {
        // The empty stretch of the header between the pills and the count line.
        const qreal left = pills->mapToScene(QPointF(pills->width(), 0)).x();
        const qreal right = count->mapToScene(QPointF(0, 0)).x();
        point = QPointF((left + right) / 2, header->mapToScene(QPointF(0, header->height() / 2)).y());
    }
    return panel.mapToGlobal(point.toPoint());
}

// The pointer pressed at `from` and let go, or carried 160 right and 90 down first; the moves
// come in steps as a hand makes them, the first within the drag distance. Then the pointer goes
// elsewhere with no button down, which a window being moved would still follow. The steps run
// in another process while this one's event loop turns, so the panel sees each as it happens.
bool press(QPoint from, Gesture gesture, const std::function<void()> &meanwhile)
{
    const auto at = [from](int dx, int dy) {
        return QStringList{u"mousemove"_s, QString::number(from.x() + dx), QString::number(from.y() + dy),
                           u"sleep"_s, u"0.1"_s};
    };
    QStringList steps = at(0, 0) + QStringList{u"mousedown"_s, u"1"_s, u"sleep"_s, u"0.1"_s};
    if (gesture == Gesture::drag)
        steps += at(2, 1) + at(40, 20) + at(100, 60) + at(160, 90);
    steps += QStringList{u"mouseup"_s, u"1"_s, u"sleep"_s, u"0.1"_s} + at(-120, 140) + at(-200, 180);
    QProcess pointer;
    pointer.start(u"xdotool"_s, steps);
    return pointer.waitForStarted(5000) &&
           QTest::qWaitFor(
               [&] {
                   meanwhile();
                   return pointer.state() == QProcess::NotRunning;
               },
               10000) &&
           pointer.exitStatus() == QProcess::NormalExit && pointer.exitCode() == 0;
}

// The real view draws without OpenGL: the virtual display's software OpenGL driver keeps
// allocations until exit and is unloaded before the leak checker could name it.
class KeyPanelPressX11 : public ::testing::TestWithParam<PressCase> {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The software-rendered window's paint engines and the pictures of its glass stay with Qt
    // until the process ends; they are not ours to free.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
};

// Only a drag of the cards' background hands a move to the window manager; a click there or
// any press on a control is a click, and the window manager never holds the pointer or the keys
// after it: the window stays where it is and Escape still reaches the panel and closes it.
TEST_P(KeyPanelPressX11, OnlyADragOfTheBackgroundMovesThePanel)
{
    EventsRig rig(paneltest::View::real);
    ASSERT_TRUE(rig.show());
    KeyPanel &panel = *rig.rig.controller->panel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isActive(); }, 5000));
    ASSERT_TRUE(paneltest::settled(panel));
    const QPoint before = panel.geometry().topLeft();
    const std::optional<QPoint> from = screenPoint(panel, *rig.rig.controller->rootView(), GetParam().spot);
    ASSERT_TRUE(from);

    bool handedAMove = false;
    ASSERT_TRUE(press(*from, GetParam().gesture, [&] { handedAMove = handedAMove || panel.isBeingMoved(); }));
    EXPECT_EQ(handedAMove, GetParam().handsAMove);
    ASSERT_TRUE(paneltest::settled(panel));
    const QPoint moved = panel.geometry().topLeft() - before;
    if (GetParam().handsAMove) {
        EXPECT_GT(moved.x(), 100);
        EXPECT_GT(moved.y(), 50);
    } else {
        EXPECT_EQ(moved, QPoint(0, 0));
    }

    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isActive(); }, 3000));
    ASSERT_TRUE(QProcess::execute(u"xdotool"_s, {u"key"_s, u"Escape"_s}) == 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.rig.controller->isShown(); }, 3000));
}

INSTANTIATE_TEST_SUITE_P(
    Presses, KeyPanelPressX11,
    ::testing::Values(PressCase{"a click on the background", Spot::background, Gesture::click, false},
                      PressCase{"a click on a pill", Spot::pill, Gesture::click, false},
                      PressCase{"a drag from a pill", Spot::pill, Gesture::drag, false},
                      PressCase{"a drag of the background", Spot::background, Gesture::drag, true}),
    testenv::caseName);

} // namespace
