#include "core/capture/VaviDetector.h"

#include "tests/core/capture/ImageFixtures.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

const kit::Date copiedAt{750'000'000};
const QUuid newID(u"{6F1C2A4E-0B7D-4C55-9A61-3E2F8D9B0C11}"_s);
constexpr qint64 noLimit = 100'000'000;

std::optional<DetectedVavi> detect(const PasteboardSnapshot &snapshot, qint64 imageLimit = noLimit,
                                   std::optional<double> lifetime = std::nullopt)
{
    return VaviDetector::detect(snapshot, imageLimit, lifetime, u"org.example.App"_s, u"Example"_s, copiedAt, newID);
}

PasteboardSnapshot text(QString string)
{
    return PasteboardSnapshot{.types = {u"public.utf8-plain-text"_s}, .string = std::move(string)};
}

QList<QUrl> files(int count)
{
    QList<QUrl> urls;
    for (int i = 0; i < count; ++i)
        urls.append(QUrl::fromLocalFile(u"/files/%1"_s.arg(i)));
    return urls;
}

const QByteArray png = imagefixture::encoded(imagefixture::flatPicture(40, 30), "png");

PasteboardSnapshot::Image pngImage()
{
    return {u"public.png"_s, png};
}

struct KindCase {
    const char *name;
    PasteboardSnapshot snapshot;
    qint64 imageLimit;
    std::optional<VaviKind> kind; // none: nothing is detected
    std::optional<QString> text;
};

// Names the case in test output, instead of dumping its bytes.
void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << c.name;
}

class VaviDetectorKind : public testing::TestWithParam<KindCase> {};

TEST_P(VaviDetectorKind, ClassifiesTheSnapshot)
{
    const KindCase &c = GetParam();
    const std::optional<DetectedVavi> detected = detect(c.snapshot, c.imageLimit);
    if (!c.kind) {
        EXPECT_FALSE(detected.has_value());
        return;
    }
    ASSERT_TRUE(detected.has_value());
    EXPECT_EQ(detected->item.kind, *c.kind);
    EXPECT_EQ(detected->item.text, c.text);
}

const QString longest(VaviDetector::maxTextLength, u'a');
const QString tooLong(VaviDetector::maxTextLength + 1, u'a');

INSTANTIATE_TEST_SUITE_P(
    Rules, VaviDetectorKind,
    testing::Values(
        KindCase{"filesBeatText",
                 {.string = u"words"_s,
                  .fileURLs = {QUrl::fromLocalFile(u"/a"_s), QUrl::fromLocalFile(u"/b"_s), QUrl::fromLocalFile(u"/c"_s)},
                  .image = pngImage()},
                 noLimit, VaviKind::file, u"/a\n/b\n/c"_s},
        KindCase{"linkTrimmed", text(u"  https://example.org/a?b=1 \n"_s), noLimit, VaviKind::link,
                 u"https://example.org/a?b=1"_s},
        KindCase{"linkKeepsItsSpelling", text(u"HTTPS://Example.org/%7euser"_s), noLimit, VaviKind::link,
                 u"HTTPS://Example.org/%7euser"_s},
        KindCase{"spaceInsideIsText", text(u"https://example.org/a b"_s), noLimit, VaviKind::text,
                 u"https://example.org/a b"_s},
        KindCase{"hexColour", text(u" #ff8800\n"_s), noLimit, VaviKind::color, u"#ff8800"_s},
        KindCase{"code", text(u"int main() {\n    return 0;\n}\n"_s), noLimit, VaviKind::code,
                 u"int main() {\n    return 0;\n}\n"_s},
        KindCase{"plainKeepsSpaces", text(u"  words \n"_s), noLimit, VaviKind::text, u"  words \n"_s},
        KindCase{"longestTextTaken", text(longest), noLimit, VaviKind::text, longest},
        KindCase{"tooLongTextAlone", text(tooLong), noLimit, std::nullopt, std::nullopt},
        KindCase{"tooLongTextFallsToImage", {.string = tooLong, .image = pngImage()}, noLimit, VaviKind::image,
                 std::nullopt},
        KindCase{"blankTextAlone", text(u" \n\t\u2028 "_s), noLimit, std::nullopt, std::nullopt},
        KindCase{"blankTextAndImage", {.string = u"  \n"_s, .image = pngImage()}, noLimit, VaviKind::image,
                 std::nullopt},
        KindCase{"imageAtTheLimit", {.image = pngImage()}, png.size(), VaviKind::image, std::nullopt},
        KindCase{"imageOverTheLimit", {.image = pngImage()}, png.size() - 1, std::nullopt, std::nullopt},
        KindCase{"imageOverTheLimitFallsToURL",
                 {.url = u"https://example.org/picture.png"_s, .image = pngImage()},
                 png.size() - 1, VaviKind::link, u"https://example.org/picture.png"_s},
        KindCase{"unreadableImage", {.image = PasteboardSnapshot::Image{u"public.png"_s, "not a picture"}}, noLimit,
                 std::nullopt, std::nullopt},
        KindCase{"urlWithScheme", {.url = u"mailto:someone@example.org"_s}, noLimit, VaviKind::link,
                 u"mailto:someone@example.org"_s},
        KindCase{"urlWithoutScheme", {.url = u"example.org/a"_s}, noLimit, std::nullopt, std::nullopt},
        KindCase{"nothing", {.types = {u"public.utf8-plain-text"_s}}, noLimit, std::nullopt, std::nullopt}), testenv::caseName);

TEST(VaviDetector, FilesKeepTheFirstTwoHundredPaths)
{
    const std::optional<DetectedVavi> detected = detect({.fileURLs = files(250)});
    ASSERT_TRUE(detected);
    ASSERT_TRUE(detected->item.filePaths);
    EXPECT_EQ(detected->item.filePaths->size(), 200);
    EXPECT_EQ(detected->item.filePaths->first(), u"/files/0"_s);
    EXPECT_EQ(detected->item.filePaths->last(), u"/files/199"_s);
    EXPECT_EQ(detected->item.text, detected->item.filePaths->join(u'\n'));
}

TEST(VaviDetector, ALinkKeepsTheTitleItCameWith)
{
    PasteboardSnapshot snapshot = text(u" https://example.org/page "_s);
    snapshot.urlTitle = u"A page"_s;
    const std::optional<DetectedVavi> detected = detect(snapshot);
    ASSERT_TRUE(detected);
    EXPECT_EQ(detected->item.linkTitle, u"A page"_s);
}

TEST(VaviDetector, ColoursGetTheirHexForm)
{
    EXPECT_EQ(detect(text(u"#ff8800"_s))->item.colorHex, u"#FF8800"_s);
    EXPECT_EQ(detect(text(u"rgb(255, 0, 0)"_s))->item.colorHex, u"#FF0000"_s);
}

TEST(VaviDetector, RichFormsAreKeptOnlyUpToTheirLimit)
{
    const QByteArray rtf1MB(1'000'000, 'r');
    const QByteArray rtf3MB(3'000'000, 'r');
    const QByteArray atLimit(VaviDetector::maxRichDataSize, 'h');
    const QByteArray overLimit(VaviDetector::maxRichDataSize + 1, 'h');
    PasteboardSnapshot prose = text(u"Some words of prose."_s);

    prose.rtf = rtf1MB;
    auto detected = detect(prose);
    EXPECT_EQ(detected->item.kind, VaviKind::richText);
    EXPECT_EQ(kit::unpacked(detected->item.rtf), rtf1MB);

    prose.rtf = rtf3MB;
    detected = detect(prose);
    EXPECT_EQ(detected->item.kind, VaviKind::text);
    EXPECT_EQ(detected->item.rtf, std::nullopt);

    prose.html = atLimit;
    detected = detect(prose);
    EXPECT_EQ(detected->item.kind, VaviKind::richText) << "the HTML form stands on its own";
    EXPECT_EQ(kit::unpacked(detected->item.html), atLimit);
    EXPECT_EQ(detected->item.rtf, std::nullopt);

    prose.html = overLimit;
    EXPECT_EQ(detect(prose)->item.kind, VaviKind::text);

    PasteboardSnapshot program = text(u"int main() {\n    return 0;\n}\n"_s);
    program.rtf = rtf1MB;
    detected = detect(program);
    EXPECT_EQ(detected->item.kind, VaviKind::code);
    EXPECT_EQ(kit::unpacked(detected->item.rtf), rtf1MB);
}

TEST(VaviDetector, ANewEntryStartsWithItsDefaults)
{
    const std::optional<DetectedVavi> detected = detect(text(u"call me at noon"_s));
    ASSERT_TRUE(detected);
    const VaviItem &item = detected->item;
    EXPECT_EQ(item.id, newID);
    EXPECT_EQ(item.appID, u"org.example.App"_s);
    EXPECT_EQ(item.appName, u"Example"_s);
    EXPECT_EQ(item.date, copiedAt);
    EXPECT_EQ(item.firstCopied, copiedAt);
    EXPECT_EQ(item.timesCopied, 1);
    EXPECT_EQ(item.timesPasted, 0);
    EXPECT_FALSE(item.isSensitive);
    EXPECT_EQ(item.expiresAt, std::nullopt);
    EXPECT_EQ(item.lastPasted, std::nullopt);
    EXPECT_EQ(item.image, std::nullopt);
    EXPECT_EQ(item.filePaths, std::nullopt);
    EXPECT_EQ(item.linkTitle, std::nullopt);
    EXPECT_EQ(item.colorHex, std::nullopt);
    EXPECT_EQ(item.fingerprint, VaviItem::makeFingerprint(VaviKind::text, u"call me at noon"_s, std::nullopt, std::nullopt));
    EXPECT_EQ(detected->imageData, std::nullopt);
    EXPECT_EQ(detected->thumbnail, std::nullopt);
}

// Each image type the pasteboard offers and this system decodes; TIFF needs Qt's TIFF reader
// (qt6-image-formats-plugins), without which a TIFF copy was not kept.
TEST(VaviDetector, AnImageCarriesItsFactsBytesAndThumbnail)
{
    const QImage picture = imagefixture::flatPicture(40, 30);
    const std::pair<QString, QByteArray> images[] = {
        {u"public.png"_s, png},
        {u"public.tiff"_s, imagefixture::encoded(picture, "tiff")},
        {u"public.jpeg"_s, imagefixture::encoded(picture, "jpeg")},
    };
    for (const auto &[type, bytes] : images) {
        SCOPED_TRACE(type.toStdString());
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(VaviDetector::readsAsImage(bytes));
        const std::optional<DetectedVavi> detected = detect({.image = PasteboardSnapshot::Image{type, bytes}});
        ASSERT_TRUE(detected);
        ASSERT_TRUE(detected->item.image);
        EXPECT_EQ(*detected->item.image, (VaviImageInfo{.type = type, .width = 40, .height = 30,
                                                        .byteCount = bytes.size(), .digest = VaviItem::digest(bytes)}));
        EXPECT_EQ(detected->item.text, std::nullopt);
        EXPECT_EQ(detected->imageData, bytes);
        ASSERT_TRUE(detected->thumbnail);
        EXPECT_EQ(QImage::fromData(*detected->thumbnail).size(), QSize(40, 30));
        EXPECT_EQ(detected->item.fingerprint,
                  VaviItem::makeFingerprint(VaviKind::image, std::nullopt, std::nullopt, VaviItem::digest(bytes)));
    }
    EXPECT_FALSE(VaviDetector::readsAsImage("not a picture"));
    EXPECT_FALSE(VaviDetector::readsAsImage(QByteArray("II*\0\x40\0\0\0", 8))) << "a TIFF header and nothing after";
}

TEST(VaviDetector, SecretsAreMarkedOnlyWithALifetime)
{
    const auto code = detect(text(u"123456"_s), noLimit, 600);
    EXPECT_TRUE(code->item.isSensitive);
    EXPECT_EQ(code->item.expiresAt, copiedAt.adding(600));
    EXPECT_TRUE(code->item.details.contains(VaviDetail::oneTimeCode));

    const auto unmarked = detect(text(u"123456"_s));
    EXPECT_FALSE(unmarked->item.isSensitive);
    EXPECT_EQ(unmarked->item.expiresAt, std::nullopt);
    EXPECT_TRUE(unmarked->item.details.contains(VaviDetail::oneTimeCode));

    EXPECT_TRUE(detect(text(u"4111 1111 1111 1111"_s), noLimit, 600)->item.isSensitive);
    const auto link = detect(text(u"https://example.org/4111111111111111"_s), noLimit, 600);
    EXPECT_EQ(link->item.kind, VaviKind::link);
    EXPECT_FALSE(link->item.isSensitive) << "links are never examined";
    EXPECT_FALSE(detect(text(u"a plain sentence"_s), noLimit, 600)->item.isSensitive);
}

TEST(VaviDetector, TheSameWordsGetOneFingerprintWhateverTheirForm)
{
    PasteboardSnapshot rich = text(u"Same words"_s);
    rich.rtf = QByteArray("{\\rtf1 Same words}");
    EXPECT_EQ(detect(rich)->item.kind, VaviKind::richText);
    EXPECT_EQ(detect(rich)->item.fingerprint, detect(text(u"Same words"_s))->item.fingerprint);
}

} // namespace
