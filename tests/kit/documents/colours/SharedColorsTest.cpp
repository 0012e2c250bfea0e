/*
 * Checks the list of recent colours from a single text up to its stored JSON. Normalizing decides
 * what counts as a colour, and adding, replacing and reading all end in the same form: upper case
 * with a hash, newest first, at most twelve. Damaged parts of a stored list are dropped without
 * failing the rest.
 */
#include "kit/documents/colours/SharedColors.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

using kit::SharedColors;

// Multiples of 0x111111 give colours that are easy to tell apart: 1 is #111111, 10 is #AAAAAA, 14
// is #EEEEEE. From 16 on the remainder comes into play and gives #111110. Upper case matches the
// normalized form, so the lists compare directly.
QStringList numberedColours(int count)
{
    QStringList colours;
    for (int i = 1; i <= count; ++i)
        colours.append(u"#%1"_s.arg(i * 0x111111 % 0x1000000, 6, 16, QChar(u'0')).toUpper());
    return colours;
}

// A failed read becomes an empty list here, so callers cannot tell failure from emptiness.
SharedColors readColours(const QByteArray &json)
{
    return SharedColors::fromJson(QJsonDocument::fromJson(json).object()).value_or(SharedColors{});
}

struct NormalizeRow {
    const char *name;
    QString text;
    std::optional<QString> colour;
};

// Spaces, tabs and the ideographic space around a colour are trimmed, but a line break makes the
// text invalid. Fullwidth letters are raised to upper case and stay fullwidth.
const NormalizeRow normalizeRows[] = {
    {"lower_case", u"ff00aa"_s, u"#FF00AA"_s},
    {"with_hash", u"#00ff00"_s, u"#00FF00"_s},
    {"spaces_and_tabs", u" \t#abcdef\u3000 "_s, u"#ABCDEF"_s},
    {"fullwidth_stays_fullwidth", u"\uff41\uff42\uff43\uff10\uff11\uff12"_s, u"#\uff21\uff22\uff23\uff10\uff11\uff12"_s},
    {"three_digits", u"#FFF"_s, std::nullopt},
    {"two_hashes", u"##ff0000"_s, std::nullopt},
    {"line_break", u"#ff0000\n"_s, std::nullopt},
    {"word", u"red"_s, std::nullopt},
    {"seven_digits", u"#1234567"_s, std::nullopt},
    {"not_hex", u"#12345g"_s, std::nullopt},
    {"empty", QString(), std::nullopt},
};

} // namespace

TEST(SharedColors, NormalizeGivesTheColourOrNone)
{
    for (const NormalizeRow &row : normalizeRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SharedColors::normalize(row.text), row.colour);
        // Adding a text that is no colour changes nothing; a colour comes first.
        SharedColors colours(QStringList{u"#000000"_s});
        colours.add(row.text);
        const QStringList expected = row.colour ? QStringList{*row.colour, u"#000000"_s} : QStringList{u"#000000"_s};
        EXPECT_EQ(colours.recent(), expected);
    }
}

TEST(SharedColors, AddBringsAColourToTheFrontAndKeepsTwelve)
{
    SharedColors colours(numberedColours(14));
    EXPECT_EQ(colours.recent(), numberedColours(12));
    // This is #222222, already in second place: it moves to the front and the size stays twelve.
    colours.add(numberedColours(2)[1]);
    EXPECT_EQ(colours.recent().front(), numberedColours(2)[1]);
    EXPECT_EQ(colours.recent().size(), 12);
    // A new colour pushes out the last one, here #CCCCCC.
    colours.add(u"#abcabc"_s);
    EXPECT_EQ(colours.recent().front(), u"#ABCABC"_s);
    EXPECT_EQ(colours.recent().size(), 12);
    EXPECT_FALSE(colours.recent().contains(numberedColours(12).back()));

    // Replacing forgets the earlier colours, #ABCABC among them, and keeps the first twelve of the
    // new list.
    colours.replace(numberedColours(14) + QStringList{u"x"_s});
    EXPECT_EQ(colours.recent(), numberedColours(12));
    colours.clear();
    EXPECT_EQ(colours, SharedColors{});
}

TEST(SharedColors, ReadsTheStoredListLeniently)
{
    const SharedColors fixture = SharedColors::fromJson(fixtureDocumentValue(u"documents/colors.json"_s)).value_or(SharedColors{});
    EXPECT_EQ(fixture.version, 1);
    EXPECT_EQ(fixture.recent(), (QStringList{u"#FF0000"_s, u"#00FF00"_s, u"#0000FF"_s, u"#\uff21\uff22\uff23\uff10\uff11\uff12"_s,
                                             u"#111111"_s, u"#222222"_s, u"#333333"_s, u"#444444"_s, u"#555555"_s,
                                             u"#666666"_s, u"#777777"_s, u"#888888"_s}));

    // A comma-separated text is read like a list, without its empty part and the three-digit abc.
    // Other types count as no colours.
    const std::pair<const char *, QStringList> cases[] = {
        {R"({"recent":"ff0000, #00ff00,,abc"})", {u"#FF0000"_s, u"#00FF00"_s}},
        {R"({"recent":{"a":"ff0000"}})", {}},
        {R"({"recent":null})", {}},
        {R"({})", {}},
    };
    for (const auto &[json, recent] : cases)
        EXPECT_EQ(readColours(json).recent(), recent) << json;
    EXPECT_EQ(readColours(R"({"version":2})").version, 2);
    EXPECT_EQ(readColours(R"({"version":2.5})").version, 1);
    // An array in place of the object fails the read. The result is checked directly because
    // readColours would hide the failure.
    EXPECT_FALSE(kit::json::Codec<SharedColors>::read(QJsonArray{}).has_value());
    EXPECT_EQ(SharedColors{}.toJson(), QJsonDocument::fromJson(R"({"recent":[],"version":1})").object());
}

// Normalizing leaves fullwidth digits in a stored colour, so a caller that needs ASCII has to
// convert with this.
TEST(SharedColors, AsciiHexTurnsFullwidthDigitsIntoAscii)
{
    EXPECT_EQ(SharedColors::asciiHex(u"#\uff21\uff22\uff23\uff10\uff11\uff19"_s), u"#ABC019"_s);
    EXPECT_EQ(SharedColors::asciiHex(u"#1A2B3C"_s), u"#1A2B3C"_s);
}
