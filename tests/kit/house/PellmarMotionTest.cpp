#include "kit/house/PellmarMotion.h"

#include <gtest/gtest.h>

#include <QPointF>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using kit::PellmarSpring;

namespace {

struct MotionCase {
    const char *name;
    std::function<const PellmarSpring &()> spring;
    double response;
    double damping;
};

const MotionCase motionCases[] = {
    {"quick", kit::PellmarMotion::quick, 0.2, 1.0},       {"standard", kit::PellmarMotion::standard, 0.24, 1.0},
    {"bouncy", kit::PellmarMotion::bouncy, 0.34, 0.92},   {"smooth", kit::PellmarMotion::smooth, 0.3, 1.0},
    {"slow", kit::PellmarMotion::slow, 0.42, 1.0},
};

// The largest value the spring reaches, sampled every 0.1 ms over two seconds.
double peak(const PellmarSpring &spring)
{
    double highest = 0;
    for (int i = 0; i <= 20000; ++i)
        highest = std::max(highest, spring.position(i / 10000.0));
    return highest;
}

} // namespace

TEST(PellmarMotion, SpringsHaveTheirTimingsAndAreShared)
{
    for (const MotionCase &c : motionCases) {
        SCOPED_TRACE(c.name);
        const PellmarSpring &spring = c.spring();
        EXPECT_EQ(&spring, &c.spring());
        EXPECT_EQ(spring.response, c.response);
        EXPECT_EQ(spring.dampingFraction, c.damping);
        EXPECT_EQ(spring.blendDuration, 0.0);
    }
}

TEST(PellmarMotion, StepResponsesStartAtZeroSettleAndOnlyTheBouncyOneOvershoots)
{
    for (const MotionCase &c : motionCases) {
        SCOPED_TRACE(c.name);
        const PellmarSpring &spring = c.spring();
        EXPECT_EQ(spring.position(0), 0.0);
        EXPECT_EQ(spring.velocity(0), 0.0);
        const double settle = spring.settlingTime();
        EXPECT_GT(settle, spring.response);
        EXPECT_LT(settle, 3 * spring.response);
        // Within the band from the settling time on, and outside it just before.
        for (double t = settle; t < settle + 2.0; t += 0.001)
            ASSERT_LE(std::abs(spring.position(t) - 1.0), PellmarSpring::settleTolerance) << t;
        EXPECT_GT(std::abs(spring.position(settle - 1e-4) - 1.0), PellmarSpring::settleTolerance);
        // At 0.92 the overshoot is slight: e^(-πζ/√(1-ζ²)) ≈ 0.0006, inside the settling band.
        if (c.damping < 1.0)
            EXPECT_GT(peak(spring), 1.0005);
        else
            EXPECT_LE(peak(spring), 1.0);
    }
}

TEST(PellmarMotion, SettlingWithinAnyBandEndsWhereTheSpringStaysInsideIt)
{
    // Half a level of 8-bit opacity, a loose band, one near the whole way and one past it.
    const double bands[] = {0.5 / 255, 0.05, 0.9, 2.0};
    for (const MotionCase &c : motionCases) {
        const PellmarSpring &spring = c.spring();
        double previous = 0;
        for (const double band : bands) {
            SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(band));
            const double settle = spring.settlingTime(band);
            for (double t = settle; t < settle + 2.0; t += 0.001)
                ASSERT_LE(std::abs(spring.position(t) - 1.0), band) << t;
            // A band wider than the whole way is reached at once.
            if (settle > 1e-3) {
                EXPECT_GT(std::abs(spring.position(settle - 1e-4) - 1.0), band);
            }
            // A wider band is reached no later, and the general band is the narrowest here.
            if (previous > 0) {
                EXPECT_LE(settle, previous);
            }
            EXPECT_LE(settle, spring.settlingTime());
            previous = settle;
            EXPECT_EQ(spring.durationMs(band), std::lround(settle * 1000));
            const QEasingCurve curve = spring.easingCurve(band);
            EXPECT_NEAR(curve.valueForProgress(1.0), 1.0, 1e-9);
            EXPECT_NEAR(curve.valueForProgress(0.5), spring.position(0.5 * settle), 0.005);
        }
    }
}

TEST(PellmarMotion, ASpringWithoutAResponseTimeIsSettledAtOnce)
{
    for (const double response : {0.0, -0.3}) {
        for (const double damping : {1.0, 0.5}) {
            const PellmarSpring spring{.response = response, .dampingFraction = damping, .blendDuration = 0.0};
            EXPECT_EQ(spring.settlingTime(), 0.0) << response << " " << damping;
            EXPECT_EQ(spring.durationMs(0.05), 0) << response << " " << damping;
        }
    }
}

TEST(PellmarMotion, CriticalSettlingTimeMatchesTheClosedForm)
{
    // A critically damped spring's distance is e^(-ωt)(1 + ωt), which falls to 0.001 at ωt ≈ 9.2334.
    const PellmarSpring &quick = kit::PellmarMotion::quick();
    EXPECT_NEAR(quick.settlingTime() * quick.angularFrequency(), 9.2334, 1e-3);
    EXPECT_EQ(quick.durationMs(), 294);
    // e^(-x)(1 + x) = 1/510 at x ≈ 8.4840.
    const PellmarSpring &standard = kit::PellmarMotion::standard();
    EXPECT_NEAR(standard.settlingTime(0.5 / 255) * standard.angularFrequency(), 8.4840, 1e-3);
}

TEST(PellmarMotion, EasingCurveFollowsTheSpringOverItsDuration)
{
    for (const MotionCase &c : motionCases) {
        SCOPED_TRACE(c.name);
        const PellmarSpring &spring = c.spring();
        const QEasingCurve curve = spring.easingCurve();
        const double total = spring.settlingTime();
        EXPECT_EQ(curve.valueForProgress(0.0), 0.0);
        EXPECT_NEAR(curve.valueForProgress(1.0), 1.0, 1e-9);
        for (int i = 1; i < 100; ++i) {
            const double progress = i / 100.0;
            EXPECT_NEAR(curve.valueForProgress(progress), spring.position(progress * total), 0.005) << progress;
        }
        EXPECT_EQ(spring.durationMs(), std::lround(total * 1000));
    }
}

TEST(PellmarMotion, EasingCurvesStayWithinTheTenSegmentsQtCanHold)
{
    // Qt's bezier easing keeps its segments in a table of ten and writes any further ones past its
    // end when a copy of the curve is first evaluated, corrupting the heap. A loose, long spring
    // is here too: the limit holds for any spring, not only the shared ones.
    std::vector<PellmarSpring> springs;
    for (const MotionCase &c : motionCases)
        springs.push_back(c.spring());
    springs.push_back(PellmarSpring{.response = 0.8, .dampingFraction = 0.3});
    for (const PellmarSpring &spring : springs) {
        SCOPED_TRACE(spring.response);
        const QList<QPointF> points = spring.easingCurve().toCubicSpline();
        EXPECT_EQ(points.size() % 3, 0);
        EXPECT_GT(points.size(), 0);
        EXPECT_LE(points.size() / 3, 10);
        EXPECT_EQ(points.constLast(), QPointF(1.0, 1.0));
    }
}
