#include "core/analysis/transforms/ColorTransforms.h"
#include "tests/core/analysis/TransformTestSupport.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vavi::VaviTransform;

namespace {

using T = VaviTransform;

INSTANTIATE_TEST_SUITE_P(
    Color, TransformTableTest,
    testing::Values(
        TransformCase{"HexFromShortHex", T::colorToHex, u"  #f80 \n"_s, u"#FF8800"_s},
        TransformCase{"HexKeepsOpacity", T::colorToHex, u"rgba(255, 136, 0, 0.5)"_s, u"#FF880080"_s},
        TransformCase{"HexFromHsl", T::colorToHex, u"hsl(120, 100%, 25%)"_s, u"#008000"_s},
        TransformCase{"RgbFromHex", T::colorToRGB, u"#FF8800"_s, u"rgb(255, 136, 0)"_s},
        TransformCase{"RgbaFromHexWithOpacity", T::colorToRGB, u"#ff880080"_s, u"rgba(255, 136, 0, 0.50)"_s},
        TransformCase{"HslFromHex", T::colorToHSL, u"#FF8800"_s, u"hsl(32, 100%, 50%)"_s},
        TransformCase{"HslDropsOpacity", T::colorToHSL, u"rgba(255, 136, 0, 0.5)"_s, u"hsl(32, 100%, 50%)"_s},
        TransformCase{"HexNotAColour", T::colorToHex, u"orange"_s, nothing},
        TransformCase{"RgbNotAColour", T::colorToRGB, u"#ff88"_s, nothing},
        TransformCase{"HslNotAColour", T::colorToHSL, u"rgb(300, 0, 0)"_s, nothing}),
    testenv::caseName);

} // namespace
