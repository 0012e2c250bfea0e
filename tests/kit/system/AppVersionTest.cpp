/*
 * Pins down how version text is read, written back and ordered. A table drives the parser with
 * accepted and refused texts; the later tests build their versions through the same parser and
 * compare them. Numbers and prerelease are kept apart, and both take part in equality and order.
 */
#include "kit/system/AppVersion.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using kit::AppVersion;

namespace {

// Empty numbers mean that the text has to be refused; prerelease is not looked at then.
struct ParseCase {
    const char16_t *text;
    std::optional<QList<std::int64_t>> numbers;
    std::optional<QString> prerelease;
};

void PrintTo(const ParseCase &row, std::ostream *out)
{
    *out << QString::fromUtf16(row.text).toStdString();
}

class AppVersionParse : public testing::TestWithParam<ParseCase> {};

TEST_P(AppVersionParse, ReadsNumbersAndPrerelease)
{
    const ParseCase &c = GetParam();
    const std::optional<AppVersion> version = AppVersion::parse(QStringView(c.text));
    if (!c.numbers) {
        EXPECT_FALSE(version) << QString::fromUtf16(c.text).toStdString();
        return;
    }
    ASSERT_TRUE(version) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(version->numbers, *c.numbers);
    EXPECT_EQ(version->prerelease, c.prerelease);
}

// Outer white space and one leading v or V are dropped, and the first hyphen starts the
// prerelease: "1.2-rc-1" gives 1, 2 and "rc-1", while "1.2-" has none. A plus sign before a number
// is accepted. Empty parts, inner spaces, letters, digits outside ASCII and values above the
// 64-bit maximum make the whole text invalid.
INSTANTIATE_TEST_SUITE_P(
    Texts, AppVersionParse,
    testing::Values(ParseCase{u"1.4.2", QList<std::int64_t>{1, 4, 2}, std::nullopt},
                    ParseCase{u" v2.0-beta.3\n", QList<std::int64_t>{2, 0}, u"beta.3"_s},
                    ParseCase{u"V3", QList<std::int64_t>{3}, std::nullopt},
                    ParseCase{u"1.2-", QList<std::int64_t>{1, 2}, std::nullopt},
                    ParseCase{u"1.2-rc-1", QList<std::int64_t>{1, 2}, u"rc-1"_s},
                    ParseCase{u"1.+2", QList<std::int64_t>{1, 2}, std::nullopt},
                    ParseCase{u"9223372036854775807", QList<std::int64_t>{9223372036854775807}, std::nullopt},
                    ParseCase{u"", std::nullopt, std::nullopt}, ParseCase{u"v", std::nullopt, std::nullopt},
                    ParseCase{u"vv3", std::nullopt, std::nullopt}, ParseCase{u"-beta", std::nullopt, std::nullopt},
                    ParseCase{u"1..2", std::nullopt, std::nullopt}, ParseCase{u"1.2a", std::nullopt, std::nullopt},
                    ParseCase{u".5", std::nullopt, std::nullopt}, ParseCase{u"1. 2", std::nullopt, std::nullopt},
                    ParseCase{u"1.-2", std::nullopt, std::nullopt}, ParseCase{u"+2", QList<std::int64_t>{2}, std::nullopt},
                    ParseCase{u"1.٣", std::nullopt, std::nullopt},
                    ParseCase{u"12345678901234567890", std::nullopt, std::nullopt}), testenv::caseName);

// ASSERT_TRUE can't be used in a function that returns a value, so a text that doesn't parse marks
// the test as failed and yields a default version.
AppVersion version(const char16_t *text)
{
    const std::optional<AppVersion> parsed = AppVersion::parse(QStringView(text));
    EXPECT_TRUE(parsed) << QString::fromUtf16(text).toStdString();
    return parsed.value_or(AppVersion{});
}

} // namespace

TEST(AppVersion, DescriptionKeepsTheNumbersAsWrittenButCanonical)
{
    // The numbers are printed from their values, so "02" becomes 2 and the v is gone, but the
    // count of numbers is kept: 1.2.0 stays longer than 1.2 although both compare equal.
    EXPECT_EQ(version(u"v1.02-rc").description(), u"1.2-rc"_s);
    EXPECT_EQ(version(u"1.2").description(), u"1.2"_s);
    EXPECT_EQ(version(u"1.2.0").description(), u"1.2.0"_s);
    EXPECT_EQ(version(u"3").major(), 3);
}

TEST(AppVersion, MissingTrailingNumbersCountAsZero)
{
    // Equality and order have to agree: versions that are equal must not be below each other in
    // either direction.
    EXPECT_EQ(version(u"1.2"), version(u"1.2.0"));
    EXPECT_FALSE(version(u"1.2") < version(u"1.2.0"));
    EXPECT_FALSE(version(u"1.2.0") < version(u"1.2"));
    EXPECT_NE(version(u"1.2-a"), version(u"1.2"));
}

TEST(AppVersion, OrdersReleasesAndPrereleases)
{
    // Each version is below every later one in the list.
    const QList<AppVersion> ascending{version(u"1.9.9"),     version(u"2.0-alpha"),   version(u"2.0-beta"),
                                      version(u"2.0-beta.2"), version(u"2.0-beta.10"), version(u"2.0-beta.10a"),
                                      version(u"2.0"),        version(u"2.0.1"),       version(u"10")};
    // Compares all 81 pairs, in both directions and each version with itself, so the four
    // operators can't contradict one another. The list needs comparison by value: beta.2 comes
    // before beta.10, and 2.0.1 before 10.
    for (qsizetype i = 0; i < ascending.size(); ++i) {
        for (qsizetype j = 0; j < ascending.size(); ++j) {
            SCOPED_TRACE(ascending[i].description().toStdString() + " vs " + ascending[j].description().toStdString());
            EXPECT_EQ(ascending[i] < ascending[j], i < j);
            EXPECT_EQ(ascending[i] <= ascending[j], i <= j);
            EXPECT_EQ(ascending[i] > ascending[j], i > j);
            EXPECT_EQ(ascending[i] >= ascending[j], i >= j);
        }
    }
}

TEST(AppVersion, PrereleaseOrderIsCaseSensitiveAndReadsLongDigitRuns)
{
    EXPECT_LT(version(u"1-Beta"), version(u"1-beta"));
    // Both digit runs exceed 64 bits. Compared as plain text, the one starting with 1 would
    // wrongly come first.
    EXPECT_LT(version(u"1-rc.99999999999999999999"), version(u"1-rc.100000000000000000000"));
    // The leading zero doesn't count: 010 is ten and so above 9.
    EXPECT_LT(version(u"1-rc.9"), version(u"1-rc.010"));
}
