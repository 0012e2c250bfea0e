#include "kit/house/PellmarSpring.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

namespace {

// Damping above critical is not a spring any view here asks for; such values are taken as
// critical so the curve stays well defined.
double zeta(const PellmarSpring &spring)
{
    return std::clamp(spring.dampingFraction, 0.01, 1.0);
}

bool isCritical(double z)
{
    return z >= 1.0 - 1e-9;
}

// Qt's bezier easing (QEasingCurve::BezierSpline) evaluates its segments from a table of
// exactly ten that it never grows: an eleventh segment is written past the end of the table on
// the first valueForProgress() of every copy of the curve, corrupting whatever sits next to it on
// the heap. So the curve is made of ten pieces and never more.
constexpr int curveSegments = 10;

// The step response bends most at the start and flattens towards the end, so the pieces are
// short early and long late; at (i/n)^1.5 ten pieces keep within a few ten-thousandths of the
// spring, well inside its settling band.
double curveKnot(int i)
{
    return std::pow(static_cast<double>(i) / curveSegments, 1.5);
}

} // namespace

double PellmarSpring::angularFrequency() const
{
    return 2.0 * std::numbers::pi / response;
}

double PellmarSpring::position(double seconds) const
{
    if (seconds <= 0.0)
        return 0.0;
    const double w = angularFrequency();
    const double z = zeta(*this);
    if (isCritical(z))
        return 1.0 - std::exp(-w * seconds) * (1.0 + w * seconds);
    const double wd = w * std::sqrt(1.0 - z * z);
    return 1.0
        - std::exp(-z * w * seconds) * (std::cos(wd * seconds) + (z * w / wd) * std::sin(wd * seconds));
}

double PellmarSpring::velocity(double seconds) const
{
    if (seconds <= 0.0)
        return 0.0;
    const double w = angularFrequency();
    const double z = zeta(*this);
    if (isCritical(z))
        return w * w * seconds * std::exp(-w * seconds);
    const double wd = w * std::sqrt(1.0 - z * z);
    return std::exp(-z * w * seconds) * (w * w / wd) * std::sin(wd * seconds);
}

double PellmarSpring::settlingTime(double tolerance) const
{
    const double w = angularFrequency();
    const double z = zeta(*this);
    // A band of nothing would never be reached; one wider than the whole way is reached at once.
    tolerance = std::clamp(tolerance, 1e-9, 1.0);
    const auto outside = [this, tolerance](double t) { return std::abs(position(t) - 1.0) > tolerance; };
    // The moment in [lo, hi] at which the spring enters the band for good, when it is outside
    // at lo, inside at hi and crosses the band's edge once between.
    const auto entering = [&outside](double lo, double hi) {
        for (int i = 0; i < 60; ++i) {
            const double mid = (lo + hi) / 2.0;
            (outside(mid) ? lo : hi) = mid;
        }
        return hi;
    };
    // A spring with no response time (or a negative one) has no swing to wait for: it is there
    // at once. Its peaks would all stand at the start, and no search over them would end.
    if (!outside(0.0) || !(w > 0.0) || !std::isfinite(w))
        return 0.0;

    // A critical spring's distance to the target, (1 + ωt)·e^(-ωt), only falls, so it crosses
    // the band's edge once. With x = ωt, (1 + x)·e^(-x/2) peaks at 2/√e < 1.22, so
    // (1 + x)·e^(-x) < 1.22·e^(-x/2): past x = 2·ln(1.22 / tolerance) it is inside any band.
    if (isCritical(z))
        return entering(0.0, std::max(12.0, 2.0 * std::log(1.22 / tolerance)) / w);

    // Below critical the spring swings about the target. Its distance peaks where it stands
    // still, every half period of the damped swing, at e^(-ζωt) of the whole way, and falls to
    // nothing between two peaks: the spring settles between the last peak outside the band and
    // the one after it, which is inside. The envelope names that last peak to within a few;
    // reading the peaks themselves through `outside` then finds it exactly.
    const double half = std::numbers::pi / (w * std::sqrt(1.0 - z * z));
    const auto peak = [half](long long k) { return static_cast<double>(k) * half; };
    long long last = std::max(0LL, static_cast<long long>(std::floor(std::log(1.0 / tolerance) / (z * w * half))));
    while (outside(peak(last + 1)))
        ++last;
    while (last > 0 && !outside(peak(last)))
        --last;
    return entering(peak(last), peak(last + 1));
}

QEasingCurve PellmarSpring::easingCurve(double tolerance) const
{
    // Cubic Hermite pieces through samples of the step response, written as Bézier segments:
    // each control point lies a third of the piece along the tangent.
    const double total = settlingTime(tolerance);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    for (int i = 0; i < curveSegments; ++i) {
        const double u0 = curveKnot(i);
        const double u1 = curveKnot(i + 1);
        const double h = u1 - u0;
        const double y0 = position(u0 * total);
        const double y1 = i + 1 == curveSegments ? 1.0 : position(u1 * total);
        const double d0 = velocity(u0 * total) * total;
        const double d1 = velocity(u1 * total) * total;
        curve.addCubicBezierSegment(QPointF(u0 + h / 3.0, y0 + d0 * h / 3.0), QPointF(u1 - h / 3.0, y1 - d1 * h / 3.0),
                                    QPointF(u1, y1));
    }
    return curve;
}

int PellmarSpring::durationMs(double tolerance) const
{
    return static_cast<int>(std::lround(settlingTime(tolerance) * 1000.0));
}

} // namespace kit
