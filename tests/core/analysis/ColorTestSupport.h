#pragma once

#include "core/analysis/colour/ColorParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace vavi::ColorParser {

inline void PrintTo(const RGBA &color, std::ostream *out)
{
    *out << "(" << color.r << ", " << color.g << ", " << color.b << ", " << color.a << ")";
}

} // namespace vavi::ColorParser

namespace colortest {

inline ::testing::AssertionResult near(const vavi::ColorParser::RGBA &actual, const vavi::ColorParser::RGBA &expected,
                                       double tolerance)
{
    const bool close = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance
        && std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
    if (close)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tolerance << " of "
                                         << ::testing::PrintToString(expected);
}

} // namespace colortest
