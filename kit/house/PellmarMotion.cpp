/*
 * Springs are function-local statics, so even code running during another file's static
 * initialisation gets a finished value.
 */
#include "kit/house/PellmarMotion.h"

namespace kit::PellmarMotion {

const PellmarSpring &quick()
{
    static const PellmarSpring value{.response = 0.2, .dampingFraction = 1.0, .blendDuration = 0.0};
    return value;
}

const PellmarSpring &standard()
{
    static const PellmarSpring value{.response = 0.24, .dampingFraction = 1.0, .blendDuration = 0.0};
    return value;
}

const PellmarSpring &bouncy()
{
    // Damping below 1 sends this one through the oscillating branch of `PellmarSpring::position`;
    // it passes the target by about 0.0006, inside the default settling tolerance of 0.001.
    static const PellmarSpring value{.response = 0.34, .dampingFraction = 0.92, .blendDuration = 0.0};
    return value;
}

const PellmarSpring &smooth()
{
    static const PellmarSpring value{.response = 0.3, .dampingFraction = 1.0, .blendDuration = 0.0};
    return value;
}

const PellmarSpring &slow()
{
    static const PellmarSpring value{.response = 0.42, .dampingFraction = 1.0, .blendDuration = 0.0};
    return value;
}

} // namespace kit::PellmarMotion
