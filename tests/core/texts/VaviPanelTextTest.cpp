/*
 * Checks the panel's texts for a copy that need no calendar: titles, image and file labels, the
 * parts of the detail line, the time left before forgetting or resuming, and counts put into
 * words. Small helpers mark an item as sensitive or give it a custom title, and they can be nested
 * around the shared item builders. Tables hold the expected strings, with limits and extreme
 * numbers beside the usual cases. The count tests build on each other: countPhrase words one kind,
 * and matchesInAll joins such phrases into a sentence.
 */
#include "core/texts/VaviPanelText.h"

#include "tests/core/analysis/TextTestItems.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace texttest;

namespace {

// Also overwrites the expiry, so calling it without a date clears one set before.
VaviItem sensitive(VaviItem made, std::optional<kit::Date> expiresAt = std::nullopt)
{
    made.isSensitive = true;
    made.expiresAt = expiresAt;
    return made;
}

VaviItem titled(VaviItem made, QString customTitle)
{
    made.customTitle = std::move(customTitle);
    return made;
}

} // namespace

// Sensitivity comes first: a secret shows neither its text nor its custom title “Mine”, which
// could give it away. Then comes a custom title, then what the kind offers.
TEST(VaviPanelText, Titles)
{
    struct Case {
        const char *name;
        VaviItem item;
        QString expected;
    };
    // An empty custom title counts as none. The blank colour is expected to equal the item's own
    // title(), so that row pins the fallback and not its wording. Text takes its first line that
    // is not blank, trimmed.
    const Case cases[] = {
        {"one-time code", sensitive(titled(withDetails(item(VaviKind::text, u"123456"_s), {VaviDetail::oneTimeCode}),
                                           u"Mine"_s)),
         u"One-time code"_s},
        {"other secret", sensitive(titled(item(VaviKind::text, u"hunter2"_s), u"Mine"_s)), u"Sensitive copy"_s},
        {"image without facts", item(VaviKind::image), u"An image"_s},
        {"png image", image(u"public.png"_s, 10, 10), u"PNG image"_s},
        {"jpeg image", image(u"public.jpeg"_s, 10, 10), u"JPEG image"_s},
        {"unknown image type", image(u"com.example.raw-photo"_s, 10, 10), u"RAW-PHOTO image"_s},
        {"image with a custom title", titled(image(u"public.png"_s, 10, 10), u"Logo"_s), u"Logo"_s},
        {"image with an empty custom title", titled(image(u"public.png"_s, 10, 10), u""_s), u"PNG image"_s},
        {"colour trimmed", item(VaviKind::color, u"  #5E5CE6\n"_s), u"#5E5CE6"_s},
        {"blank colour falls back", item(VaviKind::color, u" \n"_s), item(VaviKind::color, u" \n"_s).title()},
        {"text", item(VaviKind::text, u"\n  hello\nworld"_s), u"hello"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VaviPanelText::title(c.item), c.expected) << c.name;
}

// The label is what follows the last dot of the type, in capitals. A type without a dot is used
// whole, and one that ends in a dot gives an empty label.
TEST(VaviPanelText, ImageTypeLabels)
{
    // Not a type but an article: with “image” after it, the title becomes “An image”.
    EXPECT_EQ(VaviPanelText::imageTypeLabel(std::nullopt), u"An"_s);
    EXPECT_EQ(VaviPanelText::imageTypeLabel(u"public.tiff"_s), u"TIFF"_s);
    EXPECT_EQ(VaviPanelText::imageTypeLabel(u"com.compuserve.gif"_s), u"GIF"_s);
    EXPECT_EQ(VaviPanelText::imageTypeLabel(u"bitmap"_s), u"BITMAP"_s);
    EXPECT_EQ(VaviPanelText::imageTypeLabel(u"trailing."_s), u""_s);
}

// A text is short when, after trimming, it is one line of at most 60 characters and three words.
// The long cases repeat the limits on texts of thousands of characters, so a faster way of judging
// those must give the same answers.
TEST(VaviPanelText, ShortDetailTest)
{
    struct Case {
        const char *name;
        std::optional<QString> text;
        bool expected;
    };
    // Words are parted by spaces only, and two spaces in a row part them once. The 60 emoji are
    // clusters of two code points, 240 UTF-16 units in all, and still pass, so length is counted
    // in clusters. The padded address is 10,015 characters long but 15 once trimmed. The row “long
    // three words” keeps to the word limit and fails on length. U+2028 and U+3000 count as padding
    // too, though each takes three bytes in UTF-8.
    const Case cases[] = {
        {"no text", std::nullopt, false},
        {"one address", u"  ada@example.com \n"_s, true},
        {"three words", u"call me  maybe"_s, true},
        {"four words", u"call me maybe now"_s, false},
        {"five-word phone sentence", u"my number is +1 5550100"_s, false},
        {"60 characters", QString(60, u'x'), true},
        {"61 characters", QString(61, u'x'), false},
        {"60 emoji clusters", QString(u"👍🏽"_s).repeated(60), true},
        {"two lines", u"ada@example.com\nbob"_s, false},
        {"tabs are not word breaks", u"a\tb\tc\td"_s, true},
        // Long texts, which are told by their bytes where those decide.
        {"long padded address", QString(5000, u' ') + u"ada@example.com"_s + QString(5000, u'\n'), true},
        {"long padded two lines", QString(5000, u' ') + u"ada@example.com\nbob"_s, false},
        {"long one line of words", u"paste the copy "_s.repeated(400), false},
        {"long three words", QString(5000, u'x') + u" y  z"_s, false},
        {"long lines", u"ada\n"_s.repeated(2000), false},
        {"long Unicode padding", QString(3000, QChar(0x2028)) + u"ada@example.com"_s + QString(3000, QChar(0x3000)),
         true},
        {"long Unicode padding, two lines inside", QString(3000, QChar(0x3000)) + u"a\nb"_s + QString(3000, u' '),
         false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VaviPanelText::isShortDetail(item(VaviKind::text, c.text)), c.expected) << c.name;
}

// Several paths give just a count. For one path, an ending slash makes it a folder, and otherwise
// the extension decides.
TEST(VaviPanelText, FileTexts)
{
    struct Case {
        const char *name;
        // No list and an empty list are kept apart in the type but give the same text.
        std::optional<QStringList> paths;
        QString expected;
    };
    // The dot that opens .bashrc does not start an extension, so it reads as a plain file. An
    // extension without a known type is shown in capitals, and a description that is stored in
    // lower case gets a capital first letter.
    const Case cases[] = {
        {"no paths", std::nullopt, u"File"_s},
        {"empty list", QStringList{}, u"File"_s},
        {"folder", QStringList{u"/home/alice/Projects/"_s}, u"Folder"_s},
        {"no extension", QStringList{u"/home/alice/Makefile"_s}, u"File"_s},
        {"hidden file", QStringList{u"/home/alice/.bashrc"_s}, u"File"_s},
        {"two files", QStringList{u"/a.txt"_s, u"/b.txt"_s}, u"2 files"_s},
        {"known type", QStringList{u"/home/alice/report.pdf"_s}, u"PDF document"_s},
        {"known type, lower-case description", QStringList{u"/home/alice/notes.txt"_s}, u"Plain text document"_s},
        {"unknown type", QStringList{u"/home/alice/data.zqx9"_s}, u"ZQX9 file"_s},
    };
    for (const Case &c : cases) {
        VaviItem made = item(VaviKind::file);
        // Set directly, because the case without paths needs the field to stay empty.
        made.filePaths = c.paths;
        EXPECT_EQ(VaviPanelText::fileText(made), c.expected) << c.name;
    }
}

// The parts are what the copy is, followed by the app it came from. An app that says nothing new
// is left out: a browser for a link, a file manager for a file.
TEST(VaviPanelText, DetailPartsByKindAndSource)
{
    const VaviItem link = item(VaviKind::link, u"https://www.example.com/a"_s);
    struct Case {
        const char *name;
        VaviItem item;
        std::optional<VaviCodeLanguage> language;
        QStringList expected;
    };
    // E-mail comes before phone, whatever the order in the item. A sensitive copy drops its detail
    // but keeps its source. Without an app id, a link leaves out the source while a file still
    // shows it. A width of 0 removes the size, but an infinite one is shown as 0, and 1e300 is
    // held to 9,000,000,000,000,000,000, which still fits a signed 64-bit integer. A colour name
    // has no notation and adds no part.
    const Case cases[] = {
        {"short e-mail", from(withDetails(item(VaviKind::text, u"ada@example.com"_s), {VaviDetail::email}), u"Mail"_s),
         std::nullopt, {u"Email address"_s, u"Mail"_s}},
        {"e-mail and phone", withDetails(item(VaviKind::richText, u"x"_s), {VaviDetail::phone, VaviDetail::email}),
         std::nullopt, {u"Email address"_s, u"Phone number"_s}},
        {"e-mail in a long sentence",
         withDetails(item(VaviKind::text, u"write to me at ada@example.com"_s), {VaviDetail::email}), std::nullopt, {}},
        {"numbers add nothing", withDetails(item(VaviKind::text, u"42"_s), {VaviDetail::number}), std::nullopt, {}},
        {"sensitive text", from(sensitive(withDetails(item(VaviKind::text, u"ada@example.com"_s), {VaviDetail::email})),
                                u"Vault"_s),
         std::nullopt, {u"Vault"_s}},
        {"link from a browser", from(link, u"Safari"_s, u"com.apple.Safari"_s), std::nullopt, {u"example.com"_s}},
        {"link from Linux firefox", from(link, u"Firefox"_s, u"firefox"_s), std::nullopt, {u"example.com"_s}},
        {"link from another app", from(link, u"Notes"_s, u"org.gnome.Notes"_s), std::nullopt,
         {u"example.com"_s, u"Notes"_s}},
        {"link without app id", from(link, u"Notes"_s), std::nullopt, {u"example.com"_s}},
        {"image size truncated", image(u"public.png"_s, 1920.7, 1080.2), std::nullopt, {u"1920 × 1080"_s}},
        {"image without width", image(u"public.png"_s, 0, 1080), std::nullopt, {}},
        {"image of absurd size", image(u"public.png"_s, std::numeric_limits<double>::infinity(), 1e300), std::nullopt,
         {u"0 × 9000000000000000000"_s}},
        {"file from Finder", from(files({u"/a/b"_s}), u"Finder"_s, u"com.apple.finder"_s), std::nullopt, {u"File"_s}},
        {"file from Nautilus", from(files({u"/a/b"_s}), u"Files"_s, u"org.gnome.Nautilus"_s), std::nullopt,
         {u"File"_s}},
        {"file without app id", from(files({u"/a/b"_s}), u"Terminal"_s), std::nullopt, {u"File"_s, u"Terminal"_s}},
        {"oklch colour", item(VaviKind::color, u"oklch(62.8% 0.258 29.2)"_s), std::nullopt, {u"OKLCH"_s}},
        {"hex colour", item(VaviKind::color, u" #fff"_s), std::nullopt, {u"HEX"_s}},
        {"colour name", item(VaviKind::color, u"rebeccapurple"_s), std::nullopt, {}},
        {"code with language", item(VaviKind::code, u"x"_s), VaviCodeLanguage::cpp, {u"C++"_s}},
        {"code without language", item(VaviKind::code, u"x"_s), std::nullopt, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VaviPanelText::detailParts(c.item, c.language), c.expected) << c.name;
}

// Both texts round minutes up, with 1 as the least, and round hours down. They differ in when they
// turn to hours: forgetting does so at 60 minutes, a pause at 120.
TEST(VaviPanelText, ForgettingAndPausedTexts)
{
    // A fixed moment will do, since only the distance between the two dates matters.
    const kit::Date now{800'000'000};
    struct Case {
        double secondsLeft;
        QString forgets;
        QString paused;
    };
    // 59 min and 1 s round up to 60 min, hence “1 h” for one text and “60 min” for the other. 150
    // min are cut to 2 h. One second short of 365 days rounds up to 525,600 min, which is 8760 h;
    // from the full 365 days on, a pause names no time. An infinite wait still gives a finite
    // number of hours, and one that is not a number gives 1 min for forgetting and no time for a
    // pause.
    const Case cases[] = {
        {30, u"forgets in 1 min"_s, u"Paused · 1 min"_s},
        {-500, u"forgets in 1 min"_s, u"Paused · 1 min"_s},
        {59 * 60 + 1, u"forgets in 1 h"_s, u"Paused · 60 min"_s},
        {60 * 60, u"forgets in 1 h"_s, u"Paused · 60 min"_s},
        {90 * 60, u"forgets in 1 h"_s, u"Paused · 90 min"_s},
        {119 * 60, u"forgets in 1 h"_s, u"Paused · 119 min"_s},
        {120 * 60, u"forgets in 2 h"_s, u"Paused · 2 h"_s},
        {150 * 60, u"forgets in 2 h"_s, u"Paused · 2 h"_s},
        {31'535'999, u"forgets in 8760 h"_s, u"Paused · 8760 h"_s},
        {31'536'000, u"forgets in 8760 h"_s, u"Paused"_s},
        {400 * 86400.0, u"forgets in 9600 h"_s, u"Paused"_s},
        {std::numeric_limits<double>::infinity(), u"forgets in 16666666666666 h"_s, u"Paused"_s},
        {std::numeric_limits<double>::quiet_NaN(), u"forgets in 1 min"_s, u"Paused"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VaviPanelText::forgetsText(now.adding(c.secondsLeft), now), c.forgets) << c.secondsLeft;
        EXPECT_EQ(VaviPanelText::pausedText(now.adding(c.secondsLeft), now), c.paused) << c.secondsLeft;
    }
    // No end date reads the same as one too far off to name.
    EXPECT_EQ(VaviPanelText::pausedText(std::nullopt, now), u"Paused"_s);
}

// One takes an article, 2 to 9 are spelled out, and from 10 on digits are used, without a
// separator: 1234 and not 1,234.
TEST(VaviPanelText, CountPhrases)
{
    // "a image" would read wrongly; the one noun that starts with a vowel takes "an".
    EXPECT_EQ(VaviPanelText::countPhrase(1, VaviKind::image), u"an image"_s);
    EXPECT_EQ(VaviPanelText::countPhrase(1, VaviKind::link), u"a link"_s);
    // Shares its noun with plain text, which lets matchesInAll add the two kinds up.
    EXPECT_EQ(VaviPanelText::countPhrase(1, VaviKind::richText), u"a text copy"_s);
    EXPECT_EQ(VaviPanelText::countPhrase(2, VaviKind::link), u"two links"_s);
    EXPECT_EQ(VaviPanelText::countPhrase(9, VaviKind::code), u"nine snippets of code"_s);
    EXPECT_EQ(VaviPanelText::countPhrase(10, VaviKind::color), u"10 colours"_s);
    EXPECT_EQ(VaviPanelText::countPhrase(1234, VaviKind::file), u"1234 files"_s);
}

// Joins the phrases of the kinds that have matches, with “and” before the last and no comma in
// front of it. The first letter becomes a capital, and the verb is singular only when there is a
// single match in total.
TEST(VaviPanelText, MatchesInAllSentence)
{
    using Counts = QHash<VaviKind, qint64>;
    struct Case {
        const char *name;
        Counts counts;
        std::optional<QString> expected;
    };
    // Counts of zero or less are left out, and if none remain there is no sentence. In the last
    // case, adding 5 to the largest qint64 would overflow, so the sum stays at
    // 9223372036854775807.
    const Case cases[] = {
        {"empty", {}, std::nullopt},
        {"all zero", {{VaviKind::text, 0}, {VaviKind::image, 0}}, std::nullopt},
        {"negative counts", {{VaviKind::text, -3}, {VaviKind::link, -1}}, std::nullopt},
        {"one link", {{VaviKind::link, 1}}, u"A link matches in All."_s},
        {"text and rich text add up", {{VaviKind::text, 3}, {VaviKind::richText, 2}},
         u"Five text copies match in All."_s},
        {"rich text alone", {{VaviKind::richText, 1}}, u"A text copy matches in All."_s},
        {"declaration order", {{VaviKind::file, 12}, {VaviKind::image, 1}}, u"An image and 12 files match in All."_s},
        {"digits stay", {{VaviKind::file, 12}}, u"12 files match in All."_s},
        {"two kinds", {{VaviKind::text, 1}, {VaviKind::image, 2}}, u"A text copy and two images match in All."_s},
        {"three kinds", {{VaviKind::code, 1}, {VaviKind::text, 1}, {VaviKind::color, 4}},
         u"A text copy, four colours and a snippet of code match in All."_s},
        {"huge counts", {{VaviKind::text, std::numeric_limits<qint64>::max()}, {VaviKind::richText, 5}},
         u"9223372036854775807 text copies match in All."_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VaviPanelText::matchesInAll(c.counts), c.expected) << c.name;
}
