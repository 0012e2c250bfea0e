#pragma once

#include <QEasingCurve>

#include <optional>

// The timing of a welcome window: how long a change of size takes, the curve it follows, and
// how the content of a new step comes in and the old one goes.
namespace kit::HouseWelcomeMotion {

// A spring response some users of the base tune their own springs to.
inline constexpr double response = 0.3;
// Seconds a window resize takes.
inline constexpr double duration = 0.3557112978103861;
// Seconds a new step's content takes to fade in when motion is reduced.
inline constexpr double fade = 0.15;
// The cubic Bézier the resize follows, from (0, 0) to (1, 1).
inline constexpr double curveX1 = 0.264;
inline constexpr double curveY1 = 0.307;
inline constexpr double curveX2 = 0.15;
inline constexpr double curveY2 = 1.0;
// How many halvings find the curve's parameter for a time: enough for a double's precision.
inline constexpr int curveBisections = 40;

// The curve as an easing curve for Qt's animations.
QEasingCurve easingCurve();

// How far (0 to 1) the welcome curve is at the fraction `x` of its time; a fraction outside
// 0 ... 1, or one that is not a number, counts as the nearer end (NaN as the start).
double curveProgress(double x);
// How far a critically damped spring released at 0 towards 1 is after `t` seconds, for a
// spring of this `response`: 1 − e^(−ωt)(1 + ωt), ω = 2π / response.
double springProgress(double t, double springResponse = response);

// One half of a step's change: how its content comes or goes.
struct StepMotion {
    enum class Easing { easeOut, welcomeCurve };

    double delay = 0;
    double duration = 0;
    Easing easing = Easing::easeOut;
    // The vertical distance (y down) the content comes from; 0 for a pure fade.
    double offsetY = 0;

    friend bool operator==(const StepMotion &, const StepMotion &) = default;
};

// How step content comes in and goes out; both always fade.
struct StepTransition {
    StepMotion insertion;
    StepMotion removal;

    friend bool operator==(const StepTransition &, const StepTransition &) = default;
};

// The transition of step content: with reduced motion a quick fade, else a fade on the welcome
// curve that comes 8 points from above (`shift` false) or below (true), or in place without one.
StepTransition stepTransition(std::optional<bool> shift, bool reduceMotion);

} // namespace kit::HouseWelcomeMotion
