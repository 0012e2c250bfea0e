/*
 * Checks how a resizer brings the welcome window to a target frame: at once, through an animator,
 * or not at all. The fixture tests call move() and then look at the window's geometry, the size
 * held on the stage item, the recorded animation runs and the count of settle callbacks. The
 * scripted animator neither moves the window nor finishes by itself, so a test decides when, and
 * in which order, animated moves end. Separate tests trace pixel alignment and frame constraint
 * with plain numbers.
 */
#include "kit/welcome/qml/HouseWelcomeResizer.h"
#include "kit/welcome/qml/HouseWelcomeWindow.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include <limits>
#include <memory>
#include <vector>

namespace {

// Records the animations asked for; the test finishes them, in any order.
class ScriptedAnimator final : public kit::HouseWelcomeAnimator {
public:
    struct Run {
        QRectF target;
        Done done;
    };

    void animate(QWindow *, const QRectF &target, Done done) override { runs.push_back({target, std::move(done)}); }
    void halt() override { ++halts; }

    std::vector<Run> runs;
    int halts = 0;
};

// A welcome window on the offscreen platform with a stage item that records its held sizes.
class HouseWelcomeResizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stage.setProperty("heldSize", QSizeF());
        window.setStage(&stage);
        window.setGeometry(100, 100, 432, 560);
        auto scripted = std::make_unique<ScriptedAnimator>();
        // The raw pointer is taken before ownership passes to the resizer, and is good only while
        // the resizer lives.
        animator = scripted.get();
        resizer = std::make_unique<kit::HouseWelcomeResizer>(&window, [this] { ++settled; }, std::move(scripted));
    }

    QSizeF held() const { return stage.property("heldSize").toSizeF(); }

    kit::HouseWelcomeWindow window;
    QQuickItem stage;
    ScriptedAnimator *animator = nullptr;
    // Declared after the window and the stage, so it is destroyed before them.
    std::unique_ptr<kit::HouseWelcomeResizer> resizer;
    int settled = 0;
};

TEST_F(HouseWelcomeResizerTest, ImmediateMovesSettleBeforeReturning)
{
    const struct {
        const char *name;
        bool shown;
        bool animated;
        bool reduceMotion;
    } cases[] = {
        {"hidden and animated", false, true, false},
        {"shown, not animated", true, false, false},
        {"reduced motion", true, true, true},
    };
    double top = 100;
    for (const auto &c : cases) {
        settled = 0;
        window.setVisible(c.shown);
        resizer->setReducesMotion([&c] { return c.reduceMotion; });
        // Each case gets a new top edge (110, 120, 130), because a target equal to the present
        // frame settles without setting it.
        top += 10;
        const QRectF target(120, top, 560, 520);
        resizer->move(target, c.animated);
        EXPECT_EQ(settled, 1) << c.name;
        EXPECT_EQ(QRectF(window.geometry()), target) << c.name;
        EXPECT_EQ(held(), QSizeF(560, 520)) << c.name;
        EXPECT_TRUE(animator->runs.empty()) << c.name;
        EXPECT_FALSE(resizer->isMoving()) << c.name;
    }
}

TEST_F(HouseWelcomeResizerTest, AnEqualTargetSettlesWithoutSettingTheFrame)
{
    window.show();
    int geometryChanges = 0;
    QObject::connect(&window, &QWindow::xChanged, [&] { ++geometryChanges; });
    QObject::connect(&window, &QWindow::widthChanged, [&] { ++geometryChanges; });
    // Aligned to whole pixels, the target is the present frame.
    resizer->move(QRectF(100.2, 99.8, 432.1, 560), true);
    // The edges 100.2, 99.8, 532.3 and 659.8 round to 100, 100, 532 and 660, which is 432 by 560
    // again.
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(geometryChanges, 0);
    EXPECT_TRUE(animator->runs.empty());
}

TEST_F(HouseWelcomeResizerTest, AnAnimatedMoveHoldsTheLargerSizeUntilItSettles)
{
    window.show();
    resizer->move(QRectF(80, 100, 600, 500), true);
    ASSERT_EQ(animator->runs.size(), 1u);
    EXPECT_TRUE(resizer->isMoving());
    EXPECT_EQ(settled, 0);
    // Each axis holds the larger of present and target size: width 600 from the target, height 560
    // from the present frame.
    EXPECT_EQ(held(), QSizeF(600, 560));

    // The scripted animator leaves the window where it was, so the test puts it at the target
    // before reporting the end.
    window.setGeometry(80, 100, 600, 500);
    animator->runs[0].done();
    EXPECT_EQ(settled, 1);
    EXPECT_FALSE(resizer->isMoving());
    EXPECT_EQ(held(), QSizeF(600, 500));
}

TEST_F(HouseWelcomeResizerTest, OnlyTheNewestMoveSettles)
{
    window.show();
    resizer->move(QRectF(80, 100, 600, 500), true);
    resizer->move(QRectF(90, 100, 580, 540), true);
    ASSERT_EQ(animator->runs.size(), 2u);
    // The first run was replaced by the second, so its completion must neither settle nor end the
    // move.
    animator->runs[0].done();
    EXPECT_EQ(settled, 0);
    EXPECT_TRUE(resizer->isMoving());
    animator->runs[1].done();
    EXPECT_EQ(settled, 1);

    // An immediate move while moving halts the animation; the late completion does nothing.
    resizer->move(QRectF(80, 100, 600, 500), true);
    resizer->move(QRectF(70, 100, 620, 500), false);
    // One halt in all: replacing an animated move by another animated one did not call it.
    EXPECT_EQ(animator->halts, 1);
    EXPECT_EQ(settled, 2);
    animator->runs.back().done();
    EXPECT_EQ(settled, 2);
}

TEST_F(HouseWelcomeResizerTest, AnimatesHiddenWindowsWhenAsked)
{
    resizer->setAnimatesHidden(true);
    resizer->move(QRectF(80, 100, 600, 500), true);
    EXPECT_EQ(animator->runs.size(), 1u);
}

TEST_F(HouseWelcomeResizerTest, GoneWindowsAndBadFramesAreIgnored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    resizer->move(QRectF(nan, 0, 400, 400), false);
    resizer->move(QRectF(0, 0, -400, 400), false);
    EXPECT_EQ(settled, 0);
    EXPECT_EQ(window.geometry(), QRect(100, 100, 432, 560));

    auto *other = new kit::HouseWelcomeWindow;
    kit::HouseWelcomeResizer lost(other, [this] { ++settled; }, std::make_unique<ScriptedAnimator>());
    // Deleted while the resizer still refers to it; the move that follows must do nothing, not
    // even settle.
    delete other;
    lost.move(QRectF(0, 0, 400, 400), false);
    EXPECT_EQ(settled, 0);
}

TEST(HouseWelcomeResizerAlignmentTest, EdgesRoundToDevicePixels)
{
    using kit::HouseWelcomeResizer;
    // Edges are rounded, not sizes: left 10.3 and right 110.7 become 10 and 111, so the width is
    // 101 although 100.4 alone would round to 100.
    EXPECT_EQ(HouseWelcomeResizer::aligned(QRectF(10.3, 20.6, 100.4, 50.2), 1), QRectF(10, 21, 101, 50));
    // At two device pixels per unit, edges land on halves: the bottom 70.8 is 141.6 pixels, rounds
    // to 142 and gives 71, so the height is 71 - 20.5 = 50.5.
    EXPECT_EQ(HouseWelcomeResizer::aligned(QRectF(10.3, 20.6, 100.4, 50.2), 2), QRectF(10.5, 20.5, 100, 50.5));
    // A ratio of zero is treated like a ratio of one.
    EXPECT_EQ(HouseWelcomeResizer::aligned(QRectF(10.3, 20.6, 100, 50), 0), QRectF(10, 21, 100, 50));
}

TEST(HouseWelcomeWindowTest, ConstrainsFramesUnlessTakenAsGiven)
{
    const QRectF visible(0, 30, 1000, 800);
    // Only the top is pushed down to the visible area, from -20 to 30; the left edge may stay
    // outside at -50.
    EXPECT_EQ(kit::HouseWelcomeWindow::constrained(QRectF(-50, -20, 400, 300), visible), QRectF(-50, 30, 400, 300));
    EXPECT_EQ(kit::HouseWelcomeWindow::constrained(QRectF(-50, 40, 400, 300), visible), QRectF(-50, 40, 400, 300));

    kit::HouseWelcomeWindow window;
    EXPECT_EQ(window.size(), QSize(432, 560));
    EXPECT_EQ(window.cornerRadius(), 26);
    EXPECT_FALSE(window.flags().testFlag(Qt::WindowMaximizeButtonHint));
    const QRect above(10, -200, 432, 560);
    // Must come before setFrame(), or the top at -200 would be open to the constraint.
    window.setTakesFrameAsGiven(true);
    window.setFrame(above);
    EXPECT_EQ(window.geometry(), above);
}

} // namespace
