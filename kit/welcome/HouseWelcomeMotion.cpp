/*
 * Supplies the welcome curve as a Qt easing curve and as a plain function of time, along with a
 * spring's progress and the timings of a step change. Both curve forms read the same constants, so
 * they change together. Nothing here keeps state.
 */
#include "kit/welcome/HouseWelcomeMotion.h"

#include <QPointF>

#include <cmath>
#include <numbers>

namespace kit::HouseWelcomeMotion {

namespace {

double bezier(double u, double p1, double p2)
{
    const double v = 1 - u;
    return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
}

} // namespace

QEasingCurve easingCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(curveX1, curveY1), QPointF(curveX2, curveY2), QPointF(1, 1));
    return curve;
}

double curveProgress(double x)
{
    // `!(x > 0)` also takes NaN to the start.
    x = !(x > 0) ? 0.0 : std::min(x, 1.0);
    // The cubic gives time by its parameter, so the parameter is searched for by halving. That
    // needs x to rise with u, which holds while curveX1 and curveX2 lie within 0 ... 1.
    double lo = 0;
    double hi = 1;
    for (int i = 0; i < curveBisections; ++i) {
        const double m = (lo + hi) / 2;
        if (bezier(m, curveX1, curveX2) < x)
            lo = m;
        else
            hi = m;
    }
    return bezier((lo + hi) / 2, curveY1, curveY2);
}

double springProgress(double t, double springResponse)
{
    // At t = springResponse the product ωt is 2π, which puts the spring at about 0.986. The
    // response must not be 0.
    const double omega = 2 * std::numbers::pi / springResponse;
    return 1 - std::exp(-omega * t) * (1 + omega * t);
}

StepTransition stepTransition(std::optional<bool> shift, bool reduceMotion)
{
    using Easing = StepMotion::Easing;
    if (reduceMotion)
        return {.insertion = {.delay = 0.05, .duration = fade, .easing = Easing::easeOut},
                .removal = {.delay = 0, .duration = 0.09, .easing = Easing::easeOut}};
    // The three timings are 72 %, 28 % and 30 % of a resize, so a new step settles with its window.
    const double offset = shift ? (*shift ? 8.0 : -8.0) : 0.0;
    // The insertion waits about 0.100 s and runs 0.256 s; the removal ends at 0.107 s, so the two
    // overlap briefly.
    return {.insertion = {.delay = duration * 0.28, .duration = duration * 0.72, .easing = Easing::welcomeCurve,
                          .offsetY = offset},
            .removal = {.delay = 0, .duration = duration * 0.30, .easing = Easing::easeOut}};
}

} // namespace kit::HouseWelcomeMotion
