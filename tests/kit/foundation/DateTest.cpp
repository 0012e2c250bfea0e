#include "kit/foundation/Date.h"

#include <gtest/gtest.h>

#include <QString>

using namespace Qt::StringLiterals;

// Internet date-time texts as older files wrote them: the zone is required and fractions are
// not part of the form.
TEST(DateTest, ReadsInternetDateTimesWithTheirZoneOnly)
{
    const struct {
        const char *text;
        std::optional<double> seconds; // since 2001-01-01 UTC
    } rows[] = {
        {"2001-01-01T00:00:00Z", 0},
        {"2001-01-01T02:00:00+02:00", 0},
        {"2000-12-31T18:30:00-05:30", 0},
        {"2024-02-29T12:00:00Z", 730900800},
        {"2001-01-01T00:00:00", std::nullopt},
        {"2001-01-01T00:00:00.5Z", std::nullopt},
        {"2001-01-01 00:00:00Z", std::nullopt},
        {"2023-02-29T00:00:00Z", std::nullopt},
        {"2001-01-01T24:00:00Z", std::nullopt},
        {"2001-01-01T00:00:00+0200", std::nullopt},
        {"NaN", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<kit::Date> read = kit::Date::fromIso8601(QString::fromUtf8(row.text));
        ASSERT_EQ(read.has_value(), row.seconds.has_value());
        if (read) {
            EXPECT_EQ(read->secondsSinceReference, *row.seconds);
        }
    }
}
