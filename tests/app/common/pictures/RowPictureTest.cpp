/*
 * Checks the rules that decide which picture stands for a copied item: whether a colour counts as
 * dark, how large and how rounded a thumbnail is, which symbol a tile carries, and whether a row
 * shows a thumbnail, a file icon, a swatch or a symbol. Two small helpers build the items, which
 * go straight into the rule functions or into RowPicture::of, so no cache, window or event loop
 * takes part. Several tables hold neighbouring rows on either side of a limit, so a limit that
 * moves by one step fails a row.
 */
#include "app/common/pictures/RowPicture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using app::RowPicture;
namespace rules = app::PictureRules;

namespace {

// The id is fixed so that a test can compare the one RowPicture reports. Text left out stays
// nullopt, which the rules must tell apart from a text they cannot read.
VaviItem copyOf(VaviKind kind, std::optional<QString> text = std::nullopt, QList<VaviDetail> details = {})
{
    VaviItem out;
    out.id = QUuid::fromString(u"{5E0C0F1A-0000-4000-8000-000000000001}"_s);
    out.kind = kind;
    out.text = std::move(text);
    out.details = std::move(details);
    return out;
}

// Takes its item by value, so marking it leaves the caller's copy as it was and one item can be
// tested both ways.
VaviItem sensitive(VaviItem item)
{
    item.isSensitive = true;
    return item;
}

// The limit lies between the two greys, at a luminance of about 0.4: #A9A9A9 falls below it and
// #AAAAAA above. Alpha counts too, so white at 0.2 is dark although its channels are full. A
// missing or unreadable colour is not dark.
TEST(RowPicture, DarkColours)
{
    const std::pair<std::optional<QString>, bool> cases[] = {
        {u"#000000"_s, true},
        {u"#FFFFFF"_s, false},
        {u"rgba(255, 255, 255, 0.2)"_s, true}, // nearly clear: text over it sits on the window
        {u"#A9A9A9"_s, true},                  // L ≈ 0.397
        {u"#AAAAAA"_s, false},                 // L ≈ 0.402
        {u"nope"_s, false},
        {std::nullopt, false},
    };
    for (const auto &[text, dark] : cases)
        EXPECT_EQ(rules::isDarkColour(copyOf(VaviKind::color, text)), dark) << text.value_or(u"(none)"_s).toStdString();
}

// The recorded sides are swapped when the decoded picture stands the other way: a record of 4000
// by 3000 with a decoded 240 by 320 gives 3000 by 4000. With one of the two missing the other is
// used as it is, with neither the size is zero, and a decoded picture with an empty side is
// ignored.
TEST(RowPicture, PictureSizeTakesShapeFromThePictureAndScaleFromTheRecord)
{
    struct Case {
        std::optional<QSizeF> recorded;
        std::optional<QSize> decoded;
        QSizeF expected;
    };
    const Case cases[] = {
        {QSizeF(4000, 3000), QSize(320, 240), QSizeF(4000, 3000)},
        {QSizeF(4000, 3000), QSize(240, 320), QSizeF(3000, 4000)},
        {std::nullopt, QSize(320, 200), QSizeF(320, 200)},
        {QSizeF(4000, 3000), std::nullopt, QSizeF(4000, 3000)},
        {std::nullopt, std::nullopt, QSizeF(0, 0)},
        {QSizeF(4000, 3000), QSize(0, 240), QSizeF(4000, 3000)},
    };
    for (const Case &c : cases) {
        VaviItem item = copyOf(VaviKind::image);
        // Image information is set only for cases that have a record, so the others test its
        // absence and not a record of zero size.
        if (c.recorded)
            item.image = VaviImageInfo{.type = u"public.png"_s, .width = c.recorded->width(), .height = c.recorded->height()};
        EXPECT_EQ(rules::pictureSize(item, c.decoded), c.expected) << c.expected.width() << "x" << c.expected.height();
    }
}

TEST(RowPicture, ThumbnailGeometry)
{
    // A small picture keeps its point size, so its corners stay in proportion to it.
    EXPECT_EQ(rules::thumbnailGeometry(QSizeF(16, 16), 30, 2), (rules::ThumbnailGeometry{QSizeF(8, 8), 2}));
    // 4000 by 1000 is scaled by 30/4000 to 30 by 7.5, and the second figure is a quarter of the
    // short side: 7.5 / 4 = 1.875.
    EXPECT_EQ(rules::thumbnailGeometry(QSizeF(4000, 1000), 30, 1), (rules::ThumbnailGeometry{QSizeF(30, 7.5), 1.875}));
    // A quarter of 30 would be 7.5, but the corner figure stops at 6.
    EXPECT_EQ(rules::thumbnailGeometry(QSizeF(300, 300), 30, 1), (rules::ThumbnailGeometry{QSizeF(30, 30), 6}));
    // An empty picture has no shape to scale by and must come back as zero.
    EXPECT_EQ(rules::thumbnailGeometry(QSizeF(0, 0), 30, 1).size, QSizeF(0, 0));
    // A picture far thinner than its square keeps a quarter of it as its short side, its middle shown,
    // not a line one or two pixels wide; one too small for that stays as it is.
    EXPECT_EQ(rules::thumbnailGeometry(QSizeF(40, 900), 30, 1).size, QSizeF(7.5, 30));
    // Scaled whole, this picture would be 30 · 40 / 900 ≈ 1.3 high; it is held at 30 / 4 = 7.5
    // instead.
    EXPECT_EQ(rules::thumbnailGeometry(QSizeF(900, 40), 30, 1).size, QSizeF(30, 7.5));
    // Here the short side of 2 is already below 7.5, and the picture is not enlarged to reach it.
    EXPECT_EQ(rules::thumbnailGeometry(QSizeF(2, 8), 30, 1).size, QSizeF(2, 8));
}

// An address gets its own symbol up to 60 characters and a phone number up to 29, both on a single
// line; beyond that the tile falls back to the plain text symbol. Email wins over phone whatever
// the order of the details, and sensitivity wins over everything else.
TEST(RowPicture, TileSymbols)
{
    const QString sixty = u"a"_s.repeated(48) + u"@example.com"_s;
    // Guards the table below: 48 letters and the 12 characters of "@example.com" make exactly 60,
    // so the row with one more "m" is the first that is too long.
    ASSERT_EQ(sixty.size(), 60);
    // Sixty user-perceived characters, each two UTF-16 units.
    const QString sixtyWide = u"👍"_s.repeated(48) + u"@example.com"_s;
    struct Case {
        VaviItem item;
        QString symbol;
    };
    const Case cases[] = {
        {copyOf(VaviKind::text, sixty, {VaviDetail::email}), u"at"_s},
        {copyOf(VaviKind::text, sixtyWide, {VaviDetail::email}), u"at"_s},
        {copyOf(VaviKind::text, sixty + u"m"_s, {VaviDetail::email}), u"text.alignleft"_s},
        {copyOf(VaviKind::text, u"a@b.c\nd"_s, {VaviDetail::email}), u"text.alignleft"_s},
        {copyOf(VaviKind::text, u"a@b.c\r\nd"_s, {VaviDetail::email}), u"text.alignleft"_s},
        {copyOf(VaviKind::richText, u"+1 555 0100"_s, {VaviDetail::phone}), u"phone"_s},
        {copyOf(VaviKind::text, u"1"_s.repeated(29), {VaviDetail::phone}), u"phone"_s},
        {copyOf(VaviKind::text, u"1"_s.repeated(30), {VaviDetail::phone}), u"text.alignleft"_s},
        {copyOf(VaviKind::text, u"a@b.c"_s, {VaviDetail::phone, VaviDetail::email}), u"at"_s},
        {copyOf(VaviKind::text, u"123456"_s, {VaviDetail::oneTimeCode, VaviDetail::number}), u"text.alignleft"_s},
        {copyOf(VaviKind::text, std::nullopt, {VaviDetail::email}), u"text.alignleft"_s},
        {copyOf(VaviKind::link, u"https://example.com"_s), u"link"_s},
        {copyOf(VaviKind::image), u"photo"_s},
        {copyOf(VaviKind::file), u"doc"_s},
        {copyOf(VaviKind::color, u"#FF0000"_s), u"circle.lefthalf.filled"_s},
        {copyOf(VaviKind::code, u"x = 1"_s), u"chevron.left.forwardslash.chevron.right"_s},
        {sensitive(copyOf(VaviKind::text, u"a@b.c"_s, {VaviDetail::email})), u"lock"_s},
        {sensitive(copyOf(VaviKind::image)), u"lock"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rules::tileSymbol(c.item), c.symbol) << c.item.plainText().left(20).toStdString();
}

// Follows the choice of content through each kind, with sensitivity checked on files, images,
// colours and links because it does not affect them alike.
TEST(RowPicture, ContentFollowsTheFirstCaseThatApplies)
{
    using Content = RowPicture::Content;
    VaviItem files = copyOf(VaviKind::file);
    files.filePaths = QStringList{u"/home/user/a.pdf"_s, u"/home/user/b.txt"_s};
    VaviItem noPaths = copyOf(VaviKind::file);
    // An empty list, not an absent one: a file item that names no file has no icon to look up and
    // shows its symbol.
    noPaths.filePaths = QStringList{};
    VaviItem image = copyOf(VaviKind::image);
    image.image = VaviImageInfo{.type = u"public.png"_s, .width = 640, .height = 480};

    const RowPicture ofImage = RowPicture::of(image);
    EXPECT_EQ(ofImage.content, Content::thumbnail);
    EXPECT_EQ(ofImage.symbol, u"photo"_s);
    EXPECT_EQ(ofImage.recordedSize, QSizeF(640, 480));
    // The id comes out in upper case and without the braces it was parsed with.
    EXPECT_EQ(ofImage.id, u"5E0C0F1A-0000-4000-8000-000000000001"_s);

    const RowPicture ofFiles = RowPicture::of(files);
    EXPECT_EQ(ofFiles.content, Content::fileIcon);
    // With several files the first path stands for the whole copy.
    EXPECT_EQ(ofFiles.filePath, u"/home/user/a.pdf"_s);
    // A sensitive file copy keeps its icon; sensitive images and colours do not.
    EXPECT_EQ(RowPicture::of(sensitive(files)).content, Content::fileIcon);
    EXPECT_EQ(RowPicture::of(sensitive(image)).content, Content::symbol);
    EXPECT_EQ(RowPicture::of(sensitive(copyOf(VaviKind::color, u"#FF0000"_s))).content, Content::symbol);
    EXPECT_EQ(RowPicture::of(noPaths).content, Content::symbol);
    EXPECT_EQ(RowPicture::of(noPaths).symbol, u"doc"_s);

    const RowPicture red = RowPicture::of(copyOf(VaviKind::color, u"#FF0000"_s));
    EXPECT_EQ(red.content, Content::swatch);
    EXPECT_EQ(red.swatch, QColor(Qt::red));
    EXPECT_EQ(red.contentName(), u"swatch"_s);
    // A colour that cannot be read must paint nothing, hence the alpha of 0.
    EXPECT_EQ(RowPicture::of(copyOf(VaviKind::color, u"no colour"_s)).swatch.alpha(), 0);

    // A link's tile is inverted, unless the link is sensitive.
    EXPECT_TRUE(RowPicture::of(copyOf(VaviKind::link, u"https://a.b"_s)).invertsTile);
    EXPECT_FALSE(RowPicture::of(sensitive(copyOf(VaviKind::link, u"https://a.b"_s))).invertsTile);
}

} // namespace
