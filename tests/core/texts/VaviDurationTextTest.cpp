/*
 * Checks how vavi::durationText turns seconds into words, from whole units to fractions, negatives
 * and non-finite values.
 */
#include "core/texts/VaviDurationText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

TEST(VaviDurationTextTest, WritesWholeUnitsAndLeavesOutZeros)
{
    // Hours are the largest unit, and fractions are cut off: 3661.9 is 3600 + 60 + 1.9, so it ends
    // in 1 second.
    const std::pair<double, QString> cases[] = {
        {60, u"1 minute"_s},
        {600, u"10 minutes"_s},
        {3600, u"1 hour"_s},
        {86400, u"24 hours"_s},
        {1, u"1 second"_s},
        {3661.9, u"1 hour, 1 minute, 1 second"_s},
        {7205, u"2 hours, 5 seconds"_s},
        {0.5, u"0 seconds"_s},
        {-60, u"0 seconds"_s},
        {std::nan(""), u"0 seconds"_s},
        {std::numeric_limits<double>::infinity(), u"1000000000 hours"_s},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(vavi::durationText(seconds), text) << seconds;
}
