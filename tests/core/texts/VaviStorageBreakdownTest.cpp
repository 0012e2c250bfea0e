/*
 * Checks how a measured number of stored bytes is divided among images, files, text and other.
 * Each item gets an estimated size; images take their share first, and the rest is split in
 * proportion to the other estimates. The measured number is the authority, so the four parts must
 * add up to it exactly, whatever the estimates say. Small builders make items that carry only the
 * fields a case needs.
 */
#include "core/texts/VaviStorageBreakdown.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

VaviItem itemOf(VaviKind kind, const QString &text = {})
{
    VaviItem item;
    item.kind = kind;
    if (!text.isEmpty())
        item.text = text;
    return item;
}

// Only the byte count varies; the other facts are fixed fillers.
VaviItem imageOf(qint64 byteCount)
{
    VaviItem item = itemOf(VaviKind::image);
    item.image = VaviImageInfo{.type = u"public.png"_s, .width = 1, .height = 1, .byteCount = byteCount, .digest = {}};
    return item;
}

VaviStorageBreakdown breakdown(qint64 images, qint64 files, qint64 text, qint64 other)
{
    return {.images = images, .files = files, .text = text, .other = other};
}

} // namespace

TEST(VaviStorageBreakdown, SharesTheMeasuredBytesOut)
{
    VaviItem file = itemOf(VaviKind::file);
    file.filePaths = QStringList{u"/home/alice/a.txt"_s, u"/tmp/é"_s}; // 17 + 7 bytes
    VaviItem rich = itemOf(VaviKind::richText, u"ab"_s);
    rich.rtf = kit::PackedBytes(QByteArray(10, 'r'));
    rich.html = kit::PackedBytes(QByteArray(8, 'h'));
    const QList<VaviItem> items{file, rich, itemOf(VaviKind::code, u"x"_s), itemOf(VaviKind::link),
                                imageOf(1000)};
    // Estimates: files 244, text 240 + 221 = 461, other 220 + 220 = 440; images 25000.
    struct Case {
        const char *name;
        QList<VaviItem> items;
        qint64 stored;
        VaviStorageBreakdown expected;
    };
    // Every item adds 220 bytes plus its content to a non-image estimate, and an image also adds
    // 24000 plus its byte count to images. For 100000 stored, images get min(25000, 100000 - 1145)
    // = 25000. Of the remaining 75000, files get 75000 * 244 / 1145 = 15982 and text 30196, both
    // rounded down; other takes the remainder, 28822, which keeps the total exact.
    const Case cases[] = {
        {"nothing stored", items, 0, breakdown(0, 0, 0, 0)},
        {"negative stored", items, -5, breakdown(0, 0, 0, 0)},
        {"no items", {}, 5000, breakdown(0, 0, 0, 5000)},
        {"images capped by their estimate", items, 100000, breakdown(25000, 15982, 30196, 28822)},
        {"images capped by what the rest leaves", items, 2145, breakdown(1000, 244, 461, 440)},
        {"less than the estimates", items, 1145, breakdown(0, 244, 461, 440)},
        {"half the estimates", items, 572, breakdown(0, 121, 230, 221)},
        {"image without facts", {itemOf(VaviKind::image)}, 30000, breakdown(24000, 0, 0, 6000)},
    };
    for (const Case &c : cases) {
        const VaviStorageBreakdown result = VaviStorageBreakdown::of(c.items, c.stored);
        EXPECT_EQ(result, c.expected) << c.name << ": " << result.images << " " << result.files << " "
                                      << result.text << " " << result.other;
        // A negative size yields all zeros, so its total can't equal the input.
        if (c.stored >= 0) {
            EXPECT_EQ(result.total(), c.stored) << c.name;
        }
    }
}

TEST(VaviStorageBreakdown, CountsTextsInTheirUtf8Bytes)
{
    // 1 + 2 + 3 + 4 bytes: ASCII, Latin, the euro sign and an emoji written as a surrogate pair.
    const QString text = u"a\u00e9\u20ac\U0001F600"_s;
    // The same text is only 5 UTF-16 units, so counting with QString::size() would give estimates
    // of 225 instead of 230.
    ASSERT_EQ(text.toUtf8().size(), 10);
    VaviItem file = itemOf(VaviKind::file);
    file.filePaths = QStringList{text};
    const QList<VaviItem> items{itemOf(VaviKind::code, text), file, itemOf(VaviKind::link)};
    // Estimates 230, 230 and 220: a thousand times their sum shares out exactly.
    EXPECT_EQ(VaviStorageBreakdown::of(items, 680000), breakdown(0, 230000, 230000, 220000));
}

TEST(VaviStorageBreakdown, HugeCountsNeitherOverflowNorLoseTheTotal)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    // Adding two maximal byte counts as qint64 would overflow, so the image estimate has to
    // saturate.
    const QList<VaviItem> items{imageOf(most), imageOf(most), itemOf(VaviKind::text, u"abc"_s),
                                itemOf(VaviKind::file)};
    const VaviStorageBreakdown result = VaviStorageBreakdown::of(items, most);
    EXPECT_EQ(result.total(), most);
    EXPECT_GE(result.images, 0);
    EXPECT_GE(result.other, 0);
    // total() saturates as well, instead of wrapping to a negative number.
    EXPECT_EQ(breakdown(most, most, 1, 0).total(), most);
    EXPECT_EQ(imageOf(-50).image->byteCount, -50);
    // A negative byte count is kept in the item but counts as zero in the estimate, leaving the
    // flat 24000.
    EXPECT_EQ(VaviStorageBreakdown::of({imageOf(-50)}, 30000).images, 24000);
}

TEST(VaviStorageBreakdown, Fractions)
{
    // An empty breakdown gives zeros; dividing by its total would give NaN.
    const std::array<double, 4> zeros{0, 0, 0, 0};
    EXPECT_EQ(breakdown(0, 0, 0, 0).fractions(), zeros);
    // Eighths are exact in binary, so comparing doubles with == is reliable here.
    const std::array<double, 4> shares{0.5, 0.25, 0.125, 0.125};
    EXPECT_EQ(breakdown(4, 2, 1, 1).fractions(), shares);
}
