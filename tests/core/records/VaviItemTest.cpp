/*
 * Pins down what a stored copy derives from its content: fingerprint, title, host, URLs, summary
 * and text counts. Most tests are tables whose rows pair an input with the exact expected result,
 * and a failing row prints its name, kind or text. Items come from make, and fields that a case
 * needs beyond kind and text are assigned afterwards. Lengths are counted in user-perceived
 * characters, which is why joined emoji appear in several tables.
 */
#include "core/records/TextCounts.h"
#include "core/records/VaviItem.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

const QUuid someID = QUuid::fromString(u"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"_s);

// Fields assigned to the result later do not refresh its fingerprint, so tests that check
// fingerprints call make or makeFingerprint with the full content.
VaviItem itemOf(VaviKind kind, std::optional<QString> text = std::nullopt)
{
    return VaviItem::make({.id = someID, .kind = kind, .text = std::move(text), .date = kit::Date{700000000}});
}

TEST(VaviItem, FingerprintsMatchExternallyComputedDigests)
{
    // Digests computed with `printf 'tag\0payload' | sha256sum`.
    const QString hello = u"8006e11e17461ee1cb950a51dc7a8f2b1d8cbef1086442a523c6938ba2db3a84"_s;
    // Absent text and empty text share this digest, since both give an empty payload after the
    // tag.
    const QString emptyText = u"3776096e9733584bd622e7e6417b65ba6640f8a8b809f475cd15ed5923cce3f6"_s;
    // Expected for an image without a digest, even when text is passed, because text is no part of
    // an image's fingerprint.
    const QString emptyImage = u"e8902c7331527e223bf3d97d077ed97fcd7ac3d38f289b5b3ba4d97ea510db05"_s;
    const QString emptyFiles = u"887a0529fd9d76eb33c0ec808c05daaf32fa9f5e21e4c32224fb4bfaaa0af385"_s;
    // The same two paths in both orders; their digests differ, so the order of files is part of
    // the identity of a copy.
    const QStringList ab{u"/a/b"_s, u"/c"_s};
    const QStringList ba{u"/c"_s, u"/a/b"_s};

    struct Case {
        VaviKind kind;
        std::optional<QString> text;
        std::optional<QStringList> paths;
        std::optional<QString> digest;
        QString expected;
    };
    // The four textual kinds give one digest for "hello", so the same words match whether they
    // were copied plain or rich. A link has its own tag and therefore a different digest for the
    // same text.
    const Case cases[] = {
        {VaviKind::text, u"hello"_s, {}, {}, hello},
        {VaviKind::richText, u"hello"_s, {}, {}, hello},
        {VaviKind::color, u"hello"_s, {}, {}, hello},
        {VaviKind::code, u"hello"_s, {}, {}, hello},
        {VaviKind::link, u"hello"_s, {}, {}, u"9cc8a72d29fc761220781b913d374c969e38dcdbb7fdeaa2f73fe868d5868cae"_s},
        {VaviKind::text, std::nullopt, {}, {}, emptyText},
        {VaviKind::text, u""_s, {}, {}, emptyText},
        {VaviKind::text, u"héllo 👋"_s, {}, {}, u"51397953df181d8439d708b228b0f62327cb3bf53c7c8aa010ddac82b2ea6596"_s},
        {VaviKind::image, u"ignored"_s, {}, std::nullopt, emptyImage},
        {VaviKind::image, {}, {}, u"abc123"_s, u"3e5a2b9fc9577929868b6a8c8a4f2cac6a994b6b719568af233cc72e5816a55a"_s},
        {VaviKind::file, {}, ab, {}, u"b7ac6599419841e8a2c25482c59941629206522279a261a29520bd2255538b28"_s},
        {VaviKind::file, {}, ba, {}, u"95b095e07175c8abd5bdaa05e66c31016a12206426842d4497e52093e09a2082"_s},
        {VaviKind::file, {}, QStringList{}, {}, emptyFiles},
        {VaviKind::file, u"text is ignored"_s, std::nullopt, {}, emptyFiles},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VaviItem::makeFingerprint(c.kind, c.text, c.paths, c.digest), c.expected)
            << kit::enumName(c.kind).toStdString();
}

TEST(VaviItem, MakeSetsCountersDatesAndFingerprint)
{
    const VaviItem item = VaviItem::make({
        .id = someID,
        .kind = VaviKind::image,
        .rtf = QByteArray("{\\rtf1}"),
        .image = VaviImageInfo{u"public.png"_s, 10, 20, 300, u"abc123"_s},
        .appID = u"org.example.App"_s,
        .date = kit::Date{12.5},
        .isSensitive = true,
        .expiresAt = kit::Date{99},
    });
    // The capture counts as the first copy: firstCopied takes the given date and timesCopied
    // starts at 1, not 0.
    EXPECT_EQ(item.firstCopied, kit::Date{12.5});
    EXPECT_EQ(item.timesCopied, 1);
    EXPECT_EQ(item.timesPasted, 0);
    EXPECT_FALSE(item.lastPasted || item.customTitle || item.ocrText || item.original);
    // Equal to the "abc123" image row of the digest table, which shows that the rtf, size and type
    // given above do not enter an image's fingerprint.
    EXPECT_EQ(item.fingerprint, u"3e5a2b9fc9577929868b6a8c8a4f2cac6a994b6b719568af233cc72e5816a55a"_s);
    // digest is the bare SHA-256 of the bytes, without the tag and zero byte that makeFingerprint
    // puts in front.
    EXPECT_EQ(VaviItem::digest("hello"), u"2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824"_s);
}

TEST(VaviKind, NamesAndTextualKinds)
{
    EXPECT_EQ(kit::enumFromName<VaviKind>(u"richText"), VaviKind::richText);
    // Names match by exact case, and an unknown or empty name gives no value instead of a default
    // kind.
    EXPECT_EQ(kit::enumFromName<VaviKind>(u"RichText"), std::nullopt);
    EXPECT_EQ(kit::enumFromName<VaviKind>(u""), std::nullopt);
    EXPECT_EQ(title(VaviKind::color), u"Colour"_s);
    EXPECT_EQ(title(VaviKind::richText), u"Rich text"_s);
    // The count goes over all kinds, so a newly added textual kind fails here until the number is
    // raised.
    int textual = 0;
    for (const VaviKind kind : kit::allCases<VaviKind>())
        textual += isTextual(kind) ? 1 : 0;
    EXPECT_EQ(textual, 4);
    EXPECT_FALSE(isTextual(VaviKind::link) || isTextual(VaviKind::image) || isTextual(VaviKind::file));
}

TEST(VaviItem, TitlesOfEveryKind)
{
    // Three emoji held together by two zero-width joiners: one character to a reader, but 8 UTF-16
    // units. Two hundred of them make 1600 units, and the expected title keeps 160 characters, so
    // 1280 units. A cut at 160 units would give only 20 families.
    const QString family = u"👨‍👩‍👧"_s;
    QString longEmoji;
    for (int i = 0; i < 200; ++i)
        longEmoji += family;

    struct Case {
        const char *name;
        VaviItem item;
        QString title;
    };
    // A custom title of spaces is shown as it is, while an empty one counts as unset and the text
    // is used.
    VaviItem custom = itemOf(VaviKind::text, u"body"_s);
    custom.customTitle = u"  "_s;
    VaviItem emptyCustom = itemOf(VaviKind::text, u"body"_s);
    emptyCustom.customTitle = u""_s;
    // A colour differs from the custom and link titles here: a hex that is present but empty still
    // wins and gives an empty title. Only an absent hex falls back to the trimmed text.
    VaviItem color = itemOf(VaviKind::color, u"rgb(1,2,3)"_s);
    color.colorHex = u""_s;
    VaviItem titledLink = itemOf(VaviKind::link, u"https://example.com/"_s);
    titledLink.linkTitle = u"Example"_s;
    // Copied from titledLink so that the emptied link title is the only difference; the title then
    // comes from the address.
    VaviItem emptyTitledLink = titledLink;
    emptyTitledLink.linkTitle = u""_s;
    VaviItem image = itemOf(VaviKind::image);
    // The fraction is dropped, not rounded: 640.7 shows as 640, where rounding would give 641.
    image.image = VaviImageInfo{u"public.png"_s, 640.7, 480, 1, u"d"_s};
    VaviItem zeroImage = image;
    // With a zero width the size is left out altogether and the title is just "Image".
    zeroImage.image->width = 0;
    VaviItem oneFile = itemOf(VaviKind::file);
    // The trailing slash must not lead to an empty name; the title is the last real part of the
    // path.
    oneFile.filePaths = QStringList{u"/home/me/Folder/"_s};
    VaviItem threeFiles = itemOf(VaviKind::file);
    threeFiles.filePaths = QStringList{u"/a/report.pdf"_s, u"/b/x"_s, u"/c/y"_s};
    VaviItem twoFiles = itemOf(VaviKind::file);
    twoFiles.filePaths = QStringList{u"/a/report.pdf"_s, u"/b/x"_s};

    const Case cases[] = {
        {"custom spaces", custom, u"  "_s},
        {"empty custom", emptyCustom, u"body"_s},
        {"blank lines first", itemOf(VaviKind::text, u"\n  \t\n\r\n   word  \nnext"_s), u"word"_s},
        {"crlf and u2028", itemOf(VaviKind::code, u"\r\n\u2028 first\u2028second"_s), u"first"_s},
        {"only spaces", itemOf(VaviKind::text, u"  \n \t \n"_s), u""_s},
        {"absent text", itemOf(VaviKind::text), u""_s},
        {"160 emoji cut", itemOf(VaviKind::text, longEmoji), QString(longEmoji).left(family.size() * 160)},
        {"color hex", color, u""_s},
        {"color without hex", itemOf(VaviKind::color, u" #fff "_s), u"#fff"_s},
        {"link title", titledLink, u"Example"_s},
        {"empty link title", emptyTitledLink, u"example.com"_s},
        {"bare host", itemOf(VaviKind::link, u"https://www.example.com/"_s), u"example.com"_s},
        {"path slash kept", itemOf(VaviKind::link, u"http://example.com/docs/"_s), u"example.com/docs/"_s},
        {"capital scheme", itemOf(VaviKind::link, u"HTTPS://www.example.com/"_s), u"HTTPS://www.example.com/"_s},
        {"image size", image, u"Image 640 × 480"_s},
        {"image zero width", zeroImage, u"Image"_s},
        {"image no info", itemOf(VaviKind::image), u"Image"_s},
        {"no files", itemOf(VaviKind::file), u"File"_s},
        {"one folder", oneFile, u"Folder"_s},
        {"two files", twoFiles, u"report.pdf and 1 other file"_s},
        {"three files", threeFiles, u"report.pdf and 2 other files"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.item.title(), c.title) << c.name;
}

TEST(VaviItem, TitleLineReadsOnlyTheFirst4000Characters)
{
    const QString family = u"👨‍👩‍👧"_s;
    QString text;
    // The spaces use up all 4000 characters, so "hidden" starts at the 4001st and is not seen.
    for (int i = 0; i < 4000; ++i)
        text += u' ';
    text += u"hidden"_s;
    EXPECT_EQ(VaviItem::titleLine(text), u""_s);

    QString emoji;
    // After 3999 newlines the family is the 4000th character and "x" the 4001st. Counting UTF-16
    // units would cut the emoji apart after its first unit.
    for (int i = 0; i < 3999; ++i)
        emoji += u'\n';
    emoji += family + u"x"_s;
    EXPECT_EQ(VaviItem::titleLine(emoji), family);
}

// A long text's title is looked for in its first bytes before the whole start is read; it must
// be the line the whole text gives, wherever the first line ends.
TEST(VaviItem, TitleOfALongTextIsItsWholeTextsTitleLine)
{
    // Filler that makes the texts with a short first line far longer than the 4000 characters a
    // title reads.
    const QString rest = QString(6000, u'y') + u"\nmore"_s;
    const QString family = u"👨‍👩‍👧"_s;
    // The lengths are chosen around the places where a read may stop. In the CR LF row the CR is
    // byte 2048 and the LF byte 2049. The accent row holds 1100 letters of two UTF-8 bytes each,
    // 2200 bytes, so a cut by bytes and one by characters fall in different places. The 4100
    // letters run past the 4000 that titleLine reads.
    const QList<std::pair<const char *, QString>> texts{
        {"short first line", u"Invoice March\n"_s + rest},
        {"blank lines first", u"\n \r\n\t\n\u2029  Title  \n"_s + rest},
        {"first line past the first look", QString(3000, u'a') + u"\n"_s + rest},
        {"first line past what a title reads", QString(4100, u'b') + u"\n"_s + rest},
        {"CR LF across the first look", QString(2047, u' ') + u"\r\nTitle\n"_s + rest},
        {"accents across the first look", QString(1100, u'é') + u"\n"_s + rest},
        {"mark after the newline", u"Title\n\u0301"_s + rest},
        {"line separator", u"First\u2028second"_s + rest},
        {"emoji in the line", family + u" Family trip\r\n"_s + rest},
        {"no newline at all", QString(5000, u'c')},
        {"only blanks", QString(5000, u' ')},
    };
    for (const auto &[name, text] : texts) {
        for (const VaviKind kind : {VaviKind::text, VaviKind::richText, VaviKind::code})
            EXPECT_EQ(itemOf(kind, text).title(), VaviItem::titleLine(text)) << name;
    }
}

TEST(VaviItem, HostUrlFileUrlsAndSummary)
{
    EXPECT_EQ(itemOf(VaviKind::link, u"https://www.example.com/a"_s).host(), u"example.com"_s);
    EXPECT_EQ(itemOf(VaviKind::link, u"https://sub.example.com"_s).host(), u"sub.example.com"_s);
    // The host keeps the case it was written in; only a lower-case "www." goes.
    EXPECT_EQ(itemOf(VaviKind::link, u"https://www.GitHub.com/x"_s).host(), u"GitHub.com"_s);
    EXPECT_EQ(itemOf(VaviKind::link, u"https://WWW.Example.com"_s).host(), u"WWW.Example.com"_s);
    // User name and port are dropped, yet the capitals stay, although QUrl itself would lower the
    // host.
    EXPECT_EQ(itemOf(VaviKind::link, u"https://user@Example.COM:8080/%7e"_s).host(), u"Example.COM"_s);
    // The host stays in its readable form and is not turned into its ASCII "xn--" form.
    EXPECT_EQ(itemOf(VaviKind::link, u"https://Bücher.example/"_s).host(), u"Bücher.example"_s);
    // Only a link has a host or a URL; the same address stored as plain text gives neither.
    EXPECT_EQ(itemOf(VaviKind::text, u"https://example.com"_s).host(), std::nullopt);
    EXPECT_EQ(itemOf(VaviKind::link, u"http://exa mple.com"_s).host(), std::nullopt);
    EXPECT_EQ(itemOf(VaviKind::link, u"not a url"_s).host(), std::nullopt);
    EXPECT_EQ(itemOf(VaviKind::text, u"https://example.com"_s).url(), std::nullopt);
    EXPECT_EQ(itemOf(VaviKind::link, u"https://example.com/x"_s).url(), QUrl(u"https://example.com/x"_s));

    VaviItem files = itemOf(VaviKind::file);
    files.filePaths = QStringList{u"/tmp/a b.txt"_s, u"/c"_s};
    // The space in the path has to arrive percent-encoded, and the URLs keep the order of the
    // paths.
    EXPECT_EQ(files.fileURLs(), (QList<QUrl>{QUrl(u"file:///tmp/a%20b.txt"_s), QUrl(u"file:///c"_s)}));
    EXPECT_EQ(files.summary(), u"2 files"_s);
    EXPECT_TRUE(itemOf(VaviKind::file).fileURLs().isEmpty());

    VaviItem image = itemOf(VaviKind::image);
    EXPECT_EQ(image.summary(), u"Image"_s);
    // Sizes use decimal units: 2,500,000 bytes are 2.5 MB, while units of 1024 would give about
    // 2.4.
    image.image = VaviImageInfo{u"public.png"_s, 1, 1, 2'500'000, u"d"_s};
    EXPECT_EQ(image.summary(), u"2.5 MB"_s);
    // The final newline opens a third, empty line. Text of a single line is summed up by its
    // characters instead.
    EXPECT_EQ(itemOf(VaviKind::text, u"a\nb\n"_s).summary(), u"3 lines"_s);
    EXPECT_EQ(itemOf(VaviKind::text, u"héllo"_s).summary(), u"5 characters"_s);
    EXPECT_EQ(itemOf(VaviKind::link, u"https://www.example.com"_s).summary(), u"example.com"_s);
    // Without a readable host the summary falls back to the name of the kind.
    EXPECT_EQ(itemOf(VaviKind::link, u"::"_s).summary(), u"Link"_s);
    EXPECT_EQ(itemOf(VaviKind::color, u"#fff"_s).summary(), u"Colour"_s);
}

TEST(TextCounts, CharactersWordsLines)
{
    struct Case {
        QString text;
        TextCounts counts;
    };
    // The numbers are characters, words and lines. CR LF is one character and one line break, so
    // "one\r\ntwo" has 3 + 1 + 3 = 7 characters on 2 lines. The family emoji is one character and
    // no word, giving 4 and 1 for the row with "ok". An apostrophe or a decimal point inside a
    // word does not split it. Empty text has 0 lines, but a lone newline already makes two.
    const Case cases[] = {
        {u""_s, {0, 0, 0}},
        {u"a\n"_s, {2, 1, 2}},
        {u"\n\n"_s, {2, 0, 3}},
        {u"Hello, wide world!"_s, {18, 3, 1}},
        {u"one\r\ntwo"_s, {7, 2, 2}},
        {u"👨‍👩‍👧 ok"_s, {4, 1, 1}},
        {u"it's 3.5 km"_s, {11, 3, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextCounts::of(c.text), c.counts) << c.text.toStdString();
}

} // namespace
