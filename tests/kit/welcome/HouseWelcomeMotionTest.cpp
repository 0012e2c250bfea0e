/*
 * Pins the numbers behind the welcome motion: the progress curve, the spring and the timings of a
 * step change. The curve is checked against fixed points and then serves as the reference for the
 * QEasingCurve. Step transitions are checked with and without reduced motion.
 */
#include "kit/welcome/HouseWelcomeMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace motion = kit::HouseWelcomeMotion;
using Easing = motion::StepMotion::Easing;

namespace {

TEST(HouseWelcomeMotionTest, CurveProgressClampsAndFollowsTheCurve)
{
    // Forty halvings leave the start a hair above 0, the same for every fraction at or below it.
    EXPECT_EQ(motion::curveProgress(-1), motion::curveProgress(0));
    EXPECT_NEAR(motion::curveProgress(0), 4.2e-13, 1e-13);
    EXPECT_GT(motion::curveProgress(0), 0);
    // Not-a-number fails every comparison, so it needs its own check: it must give the start
    // value, not spread into the result.
    EXPECT_EQ(motion::curveProgress(std::numeric_limits<double>::quiet_NaN()), motion::curveProgress(0));
    EXPECT_EQ(motion::curveProgress(2), motion::curveProgress(1));
    EXPECT_DOUBLE_EQ(motion::curveProgress(1), 1.0);

    const struct {
        double x;
        double y;
    } points[] = {{0.25, 0.5527}, {0.5, 0.8725}, {0.75, 0.9757}};
    for (const auto &point : points)
        EXPECT_NEAR(motion::curveProgress(point.x), point.y, 5e-5) << point.x;
}

TEST(HouseWelcomeMotionTest, QtsEasingCurveAgreesWithTheBisection)
{
    const QEasingCurve curve = motion::easingCurve();
    // Ten samples from 0.05 to 0.95. The two solvers agree only within 0.002, forty times looser
    // than the fixed points above.
    for (double x = 0.05; x < 1; x += 0.1)
        EXPECT_NEAR(curve.valueForProgress(x), motion::curveProgress(x), 2e-3) << x;
}

TEST(HouseWelcomeMotionTest, SpringProgress)
{
    EXPECT_DOUBLE_EQ(motion::springProgress(0, 0.3), 0.0);
    // At the nominal duration the spring is still about 0.005 short of its end; it settles only
    // later.
    EXPECT_NEAR(motion::springProgress(motion::duration, 0.3), 0.995, 5e-4);
    EXPECT_NEAR(motion::springProgress(10, 0.3), 1.0, 1e-12);
}

TEST(HouseWelcomeMotionTest, StepTransitions)
{
    // No direction means no offset, true gives 8 and false −8. Reduced motion drops the offset
    // even when a direction is given.
    const struct {
        std::optional<bool> shift;
        bool reduce;
        double offset;
    } cases[] = {{std::nullopt, false, 0}, {true, false, 8}, {false, false, -8}, {true, true, 0}};
    for (const auto &c : cases) {
        const motion::StepTransition transition = motion::stepTransition(c.shift, c.reduce);
        EXPECT_EQ(transition.insertion.offsetY, c.offset);
        if (c.reduce) {
            EXPECT_EQ(transition.insertion, (motion::StepMotion{0.05, 0.15, Easing::easeOut, 0}));
            EXPECT_EQ(transition.removal, (motion::StepMotion{0, 0.09, Easing::easeOut, 0}));
            continue;
        }
        // The insertion starts near 0.0996 and runs about 0.256, while the removal has no delay
        // and lasts about 0.107, so the two overlap only briefly.
        EXPECT_NEAR(transition.insertion.delay, 0.09959916338690811, 1e-15);
        EXPECT_NEAR(transition.insertion.duration, 0.25611213442347797, 1e-15);
        EXPECT_EQ(transition.insertion.easing, Easing::welcomeCurve);
        EXPECT_NEAR(transition.removal.duration, 0.10671338934311582, 1e-15);
        EXPECT_EQ(transition.removal.easing, Easing::easeOut);
        EXPECT_EQ(transition.removal.delay, 0);
    }
}

} // namespace
