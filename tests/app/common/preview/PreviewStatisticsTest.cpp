/*
 * Checks the short facts a preview lists about a copy: counts for texts and code, size, type and
 * bytes for images, and nothing for links, files and colours. copyOf and imageOf build the copies
 * without an engine, and a table pairs each with the exact strings expected in a given locale. The
 * later tests turn to PreviewTextCounts, the memory handed to PreviewStatistics::of. It finds a
 * text by id and fingerprint together, and empties itself when a 66th entry would be added.
 */
#include "app/common/preview/PreviewStatistics.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using app::PreviewStatistics;
using app::PreviewTextCounts;

namespace {

// The fingerprint is the same for every copy and is not worked out from the text. Copies are
// therefore told apart by `number` alone, and a test that edits a text has to change the
// fingerprint itself.
vavi::VaviItem copyOf(vavi::VaviKind kind, std::optional<QString> text, int number = 1)
{
    vavi::VaviItem item;
    // The number is padded with zeros to the twelve digits of the last group, so 66 ends the id in
    // 000000000066.
    item.id = QUuid::fromString(u"00000000-0000-4000-8000-%1"_s.arg(number, 12, 10, QChar(u'0')));
    item.kind = kind;
    item.text = std::move(text);
    item.fingerprint = u"f"_s;
    return item;
}

// The default byte count reads as "1.2 MB", as a megabyte is counted as 1,000,000 bytes.
vavi::VaviItem imageOf(double width, double height, qint64 bytes = 1'234'567)
{
    vavi::VaviItem item = copyOf(vavi::VaviKind::image, std::nullopt);
    item.image = vavi::VaviImageInfo{.type = u"public.png"_s, .width = width, .height = height, .byteCount = bytes};
    return item;
}

struct StatsCase {
    const char *name;
    vavi::VaviItem item;
    std::optional<vavi::VaviCodeLanguage> language;
    QLocale locale;
    // The exact strings in order; an empty list means that the preview shows no facts for this
    // copy.
    QStringList stats;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const StatsCase &c, std::ostream *out)
{
    *out << c.name;
}

class PreviewStatisticsOf : public testing::TestWithParam<StatsCase> {};

TEST_P(PreviewStatisticsOf, ListsWhatTheKindHas)
{
    const StatsCase &c = GetParam();
    // Made anew for each case: the table's texts share one id and fingerprint, so a shared memory
    // would answer with the counts of an earlier row.
    PreviewTextCounts counts;
    EXPECT_EQ(PreviewStatistics::of(c.item, c.language, counts, c.locale), c.stats);
}

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);
const auto text = vavi::VaviKind::text;
const auto code = vavi::VaviKind::code;
const double nan = std::numeric_limits<double>::quiet_NaN();
// An infinite side and one that is not a number are both shown as a dash. A finite side that is
// too large is held at 9223372036854774784, the largest double below 2^63, which still fits a
// signed 64-bit integer; 1e30 ends there.
const double infinity = std::numeric_limits<double>::infinity();

// Gives 109 characters: ten lines of 8, two of 9 for the numbers 10 and 11, and 11 breaks between
// them, so 80 + 18 + 11.
QString twelveLines()
{
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines.append(u"print(%1)"_s.arg(i));
    return lines.join(u'\n');
}

// A break at the end starts one more line, so "one two\n" has 8 characters and 2 lines. A carriage
// return with its line feed counts as one character and one break, which makes "a\r\nb" 3
// characters. Code leaves out the word count. A fractional side is cut, not rounded: 1920.7 is
// shown as 1920.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewStatisticsOf,
    testing::Values(
        StatsCase{"OneLetter", copyOf(text, u"a"_s), {}, english, {u"1 character"_s, u"1 word"_s, u"1 line"_s}},
        StatsCase{"Empty", copyOf(text, u""_s), {}, english, {u"0 characters"_s, u"0 words"_s, u"0 lines"_s}},
        StatsCase{"NoText", copyOf(text, std::nullopt), {}, english,
                  {u"0 characters"_s, u"0 words"_s, u"0 lines"_s}},
        StatsCase{"TrailingBreak", copyOf(text, u"one two\n"_s), {}, english,
                  {u"8 characters"_s, u"2 words"_s, u"2 lines"_s}},
        StatsCase{"CarriageReturnLineFeedIsOneBreak", copyOf(text, u"a\r\nb"_s), {}, english,
                  {u"3 characters"_s, u"2 words"_s, u"2 lines"_s}},
        StatsCase{"GroupedInEnglish", copyOf(text, QString(1234, u'x')), {}, english,
                  {u"1,234 characters"_s, u"1 word"_s, u"1 line"_s}},
        StatsCase{"GroupedInGerman", copyOf(vavi::VaviKind::richText, QString(1234, u'x')), {}, german,
                  {u"1.234 characters"_s, u"1 word"_s, u"1 line"_s}},
        StatsCase{"CodeWithALanguage", copyOf(code, twelveLines()), vavi::VaviCodeLanguage::python, english,
                  {u"109 characters"_s, u"12 lines"_s, u"Language guessed on this Mac"_s}},
        StatsCase{"CodeWithoutALanguage", copyOf(code, u"x = 1"_s), {}, english, {u"5 characters"_s, u"1 line"_s}},
        StatsCase{"Link", copyOf(vavi::VaviKind::link, u"https://x.org"_s), {}, english, {}},
        StatsCase{"File", copyOf(vavi::VaviKind::file, std::nullopt), {}, english, {}},
        StatsCase{"Colour", copyOf(vavi::VaviKind::color, u"#ff0000"_s), {}, english, {}},
        StatsCase{"Image", imageOf(1920.7, 1080), {}, english, {u"1920 × 1080"_s, u"PNG"_s, u"1.2 MB"_s}},
        StatsCase{"ImageSideNotANumber", imageOf(nan, 1080, 999), {}, english, {u"— × 1080"_s, u"PNG"_s, u"999 bytes"_s}},
        StatsCase{"ImageSidesOutOfRange", imageOf(infinity, 1e30, 0), {}, english,
                  {u"— × 9223372036854774784"_s, u"PNG"_s, u"0 bytes"_s}},
        StatsCase{"ImageWithoutFacts", copyOf(vavi::VaviKind::image, std::nullopt), {}, english, {}}), testenv::caseName);

TEST(PreviewTextCounts, EmptiesWhenTheSixtySixthCopyArrivesAndCountsEditsAnew)
{
    PreviewTextCounts counts;
    // Fills the memory to the most it holds; each copy has its own id and so its own entry.
    for (int i = 1; i <= 65; ++i)
        counts.counts(copyOf(text, u"copy %1"_s.arg(i), i));
    EXPECT_EQ(counts.size(), 65);
    // A copy already counted is a hit, not a new entry.
    EXPECT_EQ(counts.counts(copyOf(text, u"copy 1"_s, 1)).words, 2);
    EXPECT_EQ(counts.size(), 65);

    const vavi::VaviItem sixtySixth = copyOf(text, u"the last one"_s, 66);
    EXPECT_EQ(counts.counts(sixtySixth), (vavi::TextCounts{.characters = 12, .words = 3, .lines = 1}));
    // The 66th copy empties the memory first and is then stored, so it is the one entry left.
    EXPECT_EQ(counts.size(), 1);
    EXPECT_TRUE(counts.contains(sixtySixth));

    // The same id with another fingerprint is an edited copy: counted again, not looked up.
    vavi::VaviItem edited = sixtySixth;
    edited.text = u"edited"_s;
    edited.fingerprint = u"g"_s;
    EXPECT_EQ(counts.counts(edited).words, 1);
    // The entry for the text before the edit stays beside the new one.
    EXPECT_EQ(counts.size(), 2);
    // The key is the id without braces with the fingerprint directly after it.
    EXPECT_EQ(PreviewTextCounts::key(edited), u"00000000-0000-4000-8000-000000000066g"_s);
}

TEST(PreviewTextCounts, CountsAMillionUnitTextOnce)
{
    PreviewTextCounts counts;
    // One million letters, then a break, a space and a letter: 1,000,003 characters in two words
    // on two lines.
    const vavi::VaviItem big = copyOf(text, QString(1'000'000, u'a') + u"\n b"_s);
    const vavi::TextCounts first = counts.counts(big);
    EXPECT_EQ(first, (vavi::TextCounts{.characters = 1'000'003, .words = 2, .lines = 2}));
    EXPECT_EQ(counts.counts(big), first);
    // Still one entry, so the second call found the first one's counts.
    EXPECT_EQ(counts.size(), 1);
}

} // namespace
