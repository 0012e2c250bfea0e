#pragma once

#include <QEasingCurve>

namespace kit {

// A spring animation described the way designers tune it: the period of the undamped spring
// (response, seconds) and how much of critical damping it has (1 = none of the overshoot,
// below 1 a little overshoot). Views animate along its step response from 0 to 1.
struct PellmarSpring {
    double response = 0.24;
    double dampingFraction = 1.0;
    double blendDuration = 0.0;

    // Within this distance of the target the spring counts as settled.
    static constexpr double settleTolerance = 0.001;

    // ω = 2π / response.
    double angularFrequency() const;
    // Where a spring released at 0 towards 1 is after `seconds`.
    double position(double seconds) const;
    // Its speed then, in units per second.
    double velocity(double seconds) const;
    // The first moment after which it stays within `tolerance` of 1. A view whose animated
    // values can show no change smaller than some step (one level of opacity, half a pixel
    // of movement) passes that step as a fraction of the whole change: the spring's rest of
    // the way, below it, would only draw frames that look the same.
    double settlingTime(double tolerance = settleTolerance) const;

    // For Qt Quick animations: the step response over the settling time as an easing curve,
    // and that time in whole milliseconds. The curve has no more segments than Qt's bezier
    // easing can hold (ten); its last piece closes the remaining distance, under `tolerance`.
    QEasingCurve easingCurve(double tolerance = settleTolerance) const;
    int durationMs(double tolerance = settleTolerance) const;

    friend bool operator==(const PellmarSpring &, const PellmarSpring &) = default;
};

} // namespace kit
