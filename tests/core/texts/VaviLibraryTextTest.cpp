/*
 * Checks the texts VaviLibraryText makes for a copied item: its kind, the detail found in it, its
 * sizes and counts, and a short list of facts. Items come from shared helpers such as item and
 * withDetails, and some tests set further fields before the items go into a table. A loop then
 * passes each row to the function under test and compares the answer, printing the row's name when
 * they differ. The locale is passed in wherever counts are written, so the expected digits do not
 * hang on the machine's settings.
 */
#include "core/texts/VaviLibraryText.h"

#include "tests/core/analysis/TextTestItems.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace texttest;

namespace {

// Groups digits with commas, as in “1,204 characters”. One test uses a German locale beside it to
// show that the grouping follows the argument.
const QLocale us(QLocale::English, QLocale::UnitedStates);

// Takes the item by value, so the caller's own stays unedited: KindTexts uses the same secret both
// plain and edited. The item keeps its present kind, and originalKind is what it was before the
// edit.
VaviItem edited(VaviItem made, VaviKind originalKind)
{
    // Puts a default original in place first, because the next line writes through it.
    made.original = VaviOriginal{};
    made.original->kind = originalKind;
    return made;
}

} // namespace

// Pins lengths rather than wordings, so a text that grows or shrinks fails here, while one swapped
// for another of equal length does not.
TEST(VaviLibraryText, FixedTextsHaveTheirSizes)
{
    EXPECT_EQ(VaviLibraryText::pastedKey.size(), 6);
    EXPECT_EQ(VaviLibraryText::sharedKey.size(), 6);
    EXPECT_EQ(VaviLibraryText::missingFileText.size(), 9);
    // Counted in UTF-8 bytes, unlike the three sizes above. A character outside ASCII takes at
    // least two bytes, so this number can exceed the count of characters.
    EXPECT_EQ(VaviLibraryText::detailPrefix.toUtf8().size(), 8);
}

// Covers the order in which the rules win. An edit is named before sensitivity, so the edited
// secret reads “Text, edited” and not “One-time code, hidden”; sensitivity in turn wins over the
// detail and the plain kind.
TEST(VaviLibraryText, KindTexts)
{
    VaviItem secret = withDetails(item(VaviKind::text, u"123456"_s), {VaviDetail::oneTimeCode});
    secret.isSensitive = true;
    // Has no one-time code among its details, so it gets the general “Sensitive, hidden” wording.
    VaviItem otherSecret = item(VaviKind::text, u"hunter2"_s);
    otherSecret.isSensitive = true;
    struct Case {
        const char *name;
        VaviItem item;
        // Added to the text of a code item when it is known; without it the text is just “Code”.
        std::optional<VaviCodeLanguage> language;
        QString expected;
    };
    // Colours without a known notation, and even without text, fall back to HEX. “Rich text kept”
    // appears after an edit only when the original was rich text and the item is now plain text;
    // the other way round gives “Rich text, edited”.
    const Case cases[] = {
        {"one-time code", secret, std::nullopt, u"One-time code, hidden"_s},
        {"other secret", otherSecret, std::nullopt, u"Sensitive, hidden"_s},
        {"e-mail", withDetails(item(VaviKind::text, u"ada@example.com"_s), {VaviDetail::email}), std::nullopt,
         u"Text · email address"_s},
        {"plain text", item(VaviKind::text, u"hello there"_s), std::nullopt, u"Text"_s},
        {"rich text", item(VaviKind::richText, u"x"_s), std::nullopt, u"Text, rich text kept"_s},
        {"link", item(VaviKind::link, u"https://example.com"_s), std::nullopt, u"Link"_s},
        {"image", item(VaviKind::image), std::nullopt, u"Image"_s},
        {"file", item(VaviKind::file), std::nullopt, u"File"_s},
        {"oklch colour", item(VaviKind::color, u"oklch(62.8% 0.258 29.2)"_s), std::nullopt, u"Colour · OKLCH"_s},
        {"rgb colour", item(VaviKind::color, u"RGBA(1, 2, 3, 0.5)"_s), std::nullopt, u"Colour · RGB"_s},
        {"unknown notation", item(VaviKind::color, u"tomato"_s), std::nullopt, u"Colour · HEX"_s},
        {"colour without text", item(VaviKind::color), std::nullopt, u"Colour · HEX"_s},
        {"code", item(VaviKind::code, u"x"_s), std::nullopt, u"Code"_s},
        {"swift code", item(VaviKind::code, u"x"_s), VaviCodeLanguage::swift, u"Code · Swift"_s},
        {"edited rich text", edited(item(VaviKind::text, u"x"_s), VaviKind::richText), std::nullopt,
         u"Text, edited · rich text kept"_s},
        {"edited link", edited(item(VaviKind::link, u"x"_s), VaviKind::link), std::nullopt, u"Link, edited"_s},
        {"edited into rich text", edited(item(VaviKind::richText, u"x"_s), VaviKind::text), std::nullopt,
         u"Rich text, edited"_s},
        {"edited secret", edited(secret, VaviKind::text), std::nullopt, u"Text, edited"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VaviLibraryText::kindText(c.item, c.language), c.expected) << c.name;
}

// Compares two answers about the same item. detailName says what a short text is, while cardDetail
// is stricter and also gives nothing for sensitive items and for code.
TEST(VaviLibraryText, DetailNamesAndCardDetails)
{
    // Listed with the winner last: the expected answer is the e-mail address, which shows that
    // rank decides and not the position in the list.
    const QList<VaviDetail> all{VaviDetail::number, VaviDetail::phone, VaviDetail::email};
    struct Case {
        const char *name;
        VaviItem item;
        // Expected result of detailName. The underscore sets it apart from name, the label of the
        // row.
        std::optional<QString> name_;
        std::optional<VaviDetail> card;
    };
    VaviItem sensitiveAddress = withDetails(item(VaviKind::text, u"ada@example.com"_s), {VaviDetail::email});
    sensitiveAddress.isSensitive = true;
    const Case cases[] = {
        {"e-mail first", withDetails(item(VaviKind::text, u"x y"_s), all), u"email address"_s, VaviDetail::email},
        {"phone", withDetails(item(VaviKind::richText, u"+1 555 0100"_s), {VaviDetail::number, VaviDetail::phone}),
         u"phone number"_s, VaviDetail::phone},
        {"number", withDetails(item(VaviKind::text, u"42"_s), {VaviDetail::number}), u"number"_s, VaviDetail::number},
        {"one-time code alone", withDetails(item(VaviKind::text, u"123456"_s), {VaviDetail::oneTimeCode}),
         std::nullopt, std::nullopt},
        {"four words", withDetails(item(VaviKind::text, u"a b c ada@example.com"_s), {VaviDetail::email}),
         std::nullopt, std::nullopt},
        {"no text", withDetails(item(VaviKind::text), {VaviDetail::email}), std::nullopt, std::nullopt},
        {"sensitive has no card detail", sensitiveAddress, u"email address"_s, std::nullopt},
        {"code has no card detail", withDetails(item(VaviKind::code, u"42"_s), {VaviDetail::number}), u"number"_s,
         std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VaviLibraryText::detailName(c.item), c.name_) << c.name;
        EXPECT_EQ(VaviLibraryText::cardDetail(c.item), c.card) << c.name;
    }
}

TEST(VaviLibraryText, SizeAndCountTexts)
{
    // Fractions are cut off, not rounded: 1920.7 becomes 1920, where rounding would give 1921.
    EXPECT_EQ(VaviLibraryText::pixelSizeText({.type = {}, .width = 1920.7, .height = 1080.2, .byteCount = 0,
                                              .digest = {}}),
              u"1920 × 1080 pixels"_s);
    // Empty text has no lines at all, while a single character already makes one.
    EXPECT_EQ(VaviLibraryText::countsText(u""_s, us), u"0 characters · 0 words · 0 lines"_s);
    EXPECT_EQ(VaviLibraryText::countsText(u"a"_s, us), u"1 character · 1 word · 1 line"_s);
    // A run of 1,204 letters without a space is one word, so only the character count needs a
    // plural and a separator.
    EXPECT_EQ(VaviLibraryText::countsText(QString(1204, u'x'), us), u"1,204 characters · 1 word · 1 line"_s);
    EXPECT_EQ(VaviLibraryText::countText(1234567, u"line", QLocale(QLocale::German, QLocale::Germany)),
              u"1.234.567 lines"_s);
    // Only 1 takes the singular; a negative count is written as it stands, with the plural.
    EXPECT_EQ(VaviLibraryText::countText(-1, u"line", us), u"-1 lines"_s);
}

// Covers the short facts for each kind. Text shows its detail if it is short, else a further line,
// else its character count; the other kinds list what is known and leave out the rest.
TEST(VaviLibraryText, FactsByKind)
{
    // The same text also appears in the table without a custom title. There the first line already
    // serves as the title and the fact is “Second line”; with “Mine” as the title, the first line
    // is the news.
    VaviItem titledText = item(VaviKind::text, u"First line\n\n  Second line  \nThird"_s);
    titledText.customTitle = u"Mine"_s;
    struct Case {
        const char *name;
        VaviItem item;
        std::optional<VaviCodeLanguage> language;
        // Passed in beside the item, so the paths in the table need no real files behind them.
        // 1500 bytes come out as “2 KB”.
        std::optional<qint64> fileSize;
        QStringList expected;
    };
    // Counts take in blanks: “\n  ab  \n \t\n” has one line worth showing but 11 characters. A
    // shown line is trimmed and cut to 120 characters, with no mark for the cut. In the row
    // “second line past the start”, that line begins after 6 + 16,370 = 16,376 characters and must
    // still come out whole. Code counts a closing line break as opening one more line, so “a\nb\n”
    // has 3. An image whose width is 0 keeps its type and loses its size.
    const Case cases[] = {
        {"short e-mail", withDetails(item(VaviKind::text, u"ada@example.com"_s), {VaviDetail::email}), std::nullopt,
         std::nullopt, {u"email address"_s}},
        {"e-mail in a sentence",
         withDetails(item(VaviKind::text, u"mail me at ada@example.com"_s), {VaviDetail::email}), std::nullopt,
         std::nullopt, {u"26 characters"_s}},
        {"one character", item(VaviKind::text, u"x"_s), std::nullopt, std::nullopt, {u"1 character"_s}},
        {"empty text", item(VaviKind::text, u""_s), std::nullopt, std::nullopt, {u"0 characters"_s}},
        {"no text", item(VaviKind::richText), std::nullopt, std::nullopt, {u"0 characters"_s}},
        {"one line among blanks counts the whole text", item(VaviKind::text, u"\n  ab  \n \t\n"_s), std::nullopt,
         std::nullopt, {u"11 characters"_s}},
        {"second line", item(VaviKind::text, u"First line\n\n  Second line  \nThird"_s), std::nullopt, std::nullopt,
         {u"Second line"_s}},
        {"custom title shows the first line", titledText, std::nullopt, std::nullopt, {u"First line"_s}},
        {"long line cut", item(VaviKind::text, u"t\n"_s + QString(130, u'y')), std::nullopt, std::nullopt,
         {QString(120, u'y')}},
        // Long texts, whose first lines are read from their start where they lie in it.
        {"long text's second line", item(VaviKind::text, u"First\n\nSecond\n"_s + u"more words\n"_s.repeated(5000)),
         std::nullopt, std::nullopt, {u"Second"_s}},
        {"long first line", item(VaviKind::text, QString(20'000, u'x') + u"\nSecond\n"_s), std::nullopt, std::nullopt,
         {u"Second"_s}},
        {"second line past the start", item(VaviKind::text, u"First\n"_s + QString(16'370, u' ') + u"Second line"_s),
         std::nullopt, std::nullopt, {u"Second line"_s}},
        {"long one line counted whole", item(VaviKind::text, u"ab "_s.repeated(10'000)), std::nullopt, std::nullopt,
         {u"30,000 characters"_s}},
        {"long text, one line among blanks", item(VaviKind::text, QString(20'000, u'\n') + u"ab"_s), std::nullopt,
         std::nullopt, {u"20,002 characters"_s}},
        {"link host", item(VaviKind::link, u"https://www.example.com/x"_s), std::nullopt, std::nullopt,
         {u"example.com"_s}},
        {"link without host", item(VaviKind::link, u"not a link"_s), std::nullopt, std::nullopt, {u"link"_s}},
        {"image", image(u"public.jpeg"_s, 640.9, 480), std::nullopt, std::nullopt, {u"640 × 480"_s, u"JPEG"_s}},
        {"image without width", image(u"public.jpeg"_s, 0, 480), std::nullopt, std::nullopt, {u"JPEG"_s}},
        {"image without facts", item(VaviKind::image), std::nullopt, std::nullopt, {u"An"_s}},
        {"file with size", files({u"/a/b.zqx9"_s}), std::nullopt, 1500, {u"ZQX9 file"_s, u"2 KB"_s}},
        {"file without size", files({u"/a/"_s, u"/b"_s}), std::nullopt, std::nullopt, {u"2 files"_s}},
        {"oklch colour", item(VaviKind::color, u"oklch(50% 0.1 120)"_s), std::nullopt, std::nullopt,
         {u"OKLCH colour"_s}},
        {"named colour", item(VaviKind::color, u"tomato"_s), std::nullopt, std::nullopt, {u"HEX colour"_s}},
        {"code", item(VaviKind::code, u"a\nb\n"_s), VaviCodeLanguage::python, std::nullopt,
         {u"Python"_s, u"3 lines"_s}},
        {"code without language", item(VaviKind::code, u"a"_s), std::nullopt, std::nullopt, {u"1 line"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VaviLibraryText::facts(c.item, c.language, c.fileSize, us), c.expected) << c.name;
}
