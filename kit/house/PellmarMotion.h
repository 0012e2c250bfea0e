#pragma once

#include "kit/house/PellmarSpring.h"

// The shared timings of every animated change in the kit's and the application's views.
// Each spring is built once, on first read, and the same value is returned every time.
namespace kit::PellmarMotion {

const PellmarSpring &quick();    // 0.2 s, critically damped
const PellmarSpring &standard(); // 0.24 s, critically damped
const PellmarSpring &bouncy();   // 0.34 s, damping 0.92: the one with a slight overshoot
const PellmarSpring &smooth();   // 0.3 s, critically damped
const PellmarSpring &slow();     // 0.42 s, critically damped

} // namespace kit::PellmarMotion
