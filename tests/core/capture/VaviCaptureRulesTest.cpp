#include "core/capture/VaviCaptureRules.h"

#include "tests/core/capture/ImageFixtures.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

using vavi::DetectedVavi;

const kit::Date copiedAt{750'000'000};

DetectedVavi imageCopy(const QByteArray &bytes)
{
    const QImage image = QImage::fromData(bytes);
    const VaviImageInfo info{.type = u"public.png"_s,
                             .width = double(image.width()),
                             .height = double(image.height()),
                             .byteCount = bytes.size(),
                             .digest = VaviItem::digest(bytes)};
    return DetectedVavi{.item = VaviItem::make({.kind = VaviKind::image, .image = info, .date = copiedAt}),
                        .imageData = bytes,
                        .thumbnail = QByteArray("thumbnail")};
}

DetectedVavi textCopy(QList<VaviDetail> details, bool sensitive)
{
    return DetectedVavi{.item = VaviItem::make({.kind = VaviKind::text,
                                                .text = u"Your code is 123456, call 555 0100"_s,
                                                .details = std::move(details),
                                                .date = copiedAt,
                                                .isSensitive = sensitive}),
                        .imageData = std::nullopt,
                        .thumbnail = std::nullopt};
}

VaviSettings compressing()
{
    VaviSettings settings;
    settings.window.keepsImages = VaviImageKeeping::compressed;
    return settings;
}

TEST(VaviCaptureRules, DefaultSettingsChangeNothing)
{
    const DetectedVavi text = textCopy({VaviDetail::oneTimeCode, VaviDetail::phone}, true);
    const DetectedVavi image =
        imageCopy(imagefixture::encoded(imagefixture::noisyPicture(200, 150), "png"));
    EXPECT_EQ(vavi::VaviCaptureRules::apply(text, VaviSettings()), text);
    EXPECT_EQ(vavi::VaviCaptureRules::apply(image, VaviSettings()), image);
}

TEST(VaviCaptureRules, DroppingDetailsKeepsOnlyCodesOfSensitiveCopies)
{
    VaviSettings settings;
    settings.window.recognisesDetails = false;
    const QList<VaviDetail> details{VaviDetail::number, VaviDetail::oneTimeCode, VaviDetail::phone,
                                    VaviDetail::oneTimeCode};
    struct Case {
        bool sensitive;
        QList<VaviDetail> kept;
    };
    for (const Case &c : {Case{true, {VaviDetail::oneTimeCode, VaviDetail::oneTimeCode}}, Case{false, {}}}) {
        const DetectedVavi before = textCopy(details, c.sensitive);
        DetectedVavi expected = before;
        expected.item.details = c.kept;
        EXPECT_EQ(vavi::VaviCaptureRules::apply(before, settings), expected) << c.sensitive;
    }
}

TEST(VaviCaptureRules, OpaqueImageBecomesSmallerJpegWithTheSameIdentity)
{
    const QByteArray png = imagefixture::encoded(imagefixture::noisyPicture(300, 200), "png");
    const DetectedVavi before = imageCopy(png);
    const DetectedVavi after = vavi::VaviCaptureRules::apply(before, compressing());

    ASSERT_TRUE(after.imageData);
    EXPECT_TRUE(after.imageData->startsWith("\xFF\xD8\xFF"));
    EXPECT_LT(after.imageData->size(), png.size());
    const QImage jpeg = QImage::fromData(*after.imageData, "JPEG");
    EXPECT_EQ(jpeg.size(), QSize(300, 200));

    DetectedVavi expected = before;
    expected.imageData = after.imageData;
    expected.item.image->type = u"public.jpeg"_s;
    expected.item.image->byteCount = after.imageData->size();
    // Digest, fingerprint, size and thumbnail are those of the copied PNG.
    EXPECT_EQ(after, expected);
    EXPECT_EQ(after.item.fingerprint, before.item.fingerprint);
}

TEST(VaviCaptureRules, ImagesThatCannotShrinkKeepTheirBytes)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        // Alpha is never re-encoded, even when every pixel happens to be opaque.
        {"RgbaPng", imagefixture::encoded(imagefixture::noisyPicture(300, 200, QImage::Format_ARGB32), "png")},
        // A flat picture is a few hundred bytes as PNG; its JPEG would be larger.
        {"FlatPng", imagefixture::encoded(imagefixture::flatPicture(300, 200), "png")},
        {"Garbage", QByteArray(5000, '\x42')},
        {"Empty", QByteArray()},
        {"TruncatedPng",
         imagefixture::encoded(imagefixture::noisyPicture(300, 200), "png").left(2000)},
        {"BombHeader", imagefixture::pngClaiming(40000, 40000)},
    };
    for (const Case &c : cases) {
        const DetectedVavi before = imageCopy(c.bytes);
        EXPECT_EQ(vavi::VaviCaptureRules::apply(before, compressing()), before) << c.name;
    }
}

TEST(VaviCaptureRules, CompressionNeedsBytesAndImageFacts)
{
    const QByteArray png = imagefixture::encoded(imagefixture::noisyPicture(300, 200), "png");
    DetectedVavi withoutBytes = imageCopy(png);
    withoutBytes.imageData.reset();
    EXPECT_EQ(vavi::VaviCaptureRules::apply(withoutBytes, compressing()), withoutBytes);

    DetectedVavi withoutFacts = imageCopy(png);
    withoutFacts.item.image.reset();
    EXPECT_EQ(vavi::VaviCaptureRules::apply(withoutFacts, compressing()), withoutFacts);
}

TEST(VaviCaptureRules, JpegDataFollowsTheQuality)
{
    const QByteArray png = imagefixture::encoded(imagefixture::noisyPicture(300, 200), "png");
    const std::optional<QByteArray> low = vavi::VaviCaptureRules::jpegData(png, 0.2);
    const std::optional<QByteArray> high = vavi::VaviCaptureRules::jpegData(png, 0.8);
    ASSERT_TRUE(low && high);
    EXPECT_LT(low->size(), high->size());
    // The rules ask for 0.8, as a caller asking directly would.
    EXPECT_EQ(vavi::VaviCaptureRules::apply(imageCopy(png), compressing()).imageData, high);
}

TEST(VaviCaptureRules, JpegOfAnOrientedPhotoIsTurnedUpright)
{
    // The JPEG written here carries no orientation, so its pixels must already be upright.
    const QByteArray photo = imagefixture::withOrientation(
        imagefixture::encoded(imagefixture::noisyPicture(400, 100), "jpeg", 100), 6);
    const std::optional<QByteArray> jpeg = vavi::VaviCaptureRules::jpegData(photo, 0.8);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(QImage::fromData(*jpeg, "JPEG").size(), QSize(100, 400));
}


struct LinkCase {
    const char *name;
    bool stripsTracking;
    VaviKind kind;
    QString text;
    QString expected;
};

class VaviCaptureRulesLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(VaviCaptureRulesLink, StripsTrackingOnlyFromLinksWhenAsked)
{
    const LinkCase &c = GetParam();
    const DetectedVavi copied{.item = VaviItem::make({.kind = c.kind, .text = c.text, .date = copiedAt}),
                              .imageData = std::nullopt,
                              .thumbnail = std::nullopt};
    VaviSettings settings;
    settings.window.stripsTrackingOnCopy = c.stripsTracking;

    const DetectedVavi kept = vavi::VaviCaptureRules::apply(copied, settings);

    EXPECT_EQ(kept.item.text, c.expected);
    EXPECT_EQ(kept.item.fingerprint, VaviItem::makeFingerprint(c.kind, c.expected, std::nullopt, std::nullopt));
    EXPECT_EQ(kept.item.id, copied.item.id);
}

const QString tracked = u"https://example.com/a?utm_source=x&id=7#top"_s;
const QString untracked = u"https://example.com/a?id=7#top"_s;

INSTANTIATE_TEST_SUITE_P(
    Cases, VaviCaptureRulesLink,
    ::testing::Values(
        LinkCase{"TrackedLink", true, VaviKind::link, tracked, untracked},
        LinkCase{"OnlyTrackingItems", true, VaviKind::link, u"https://example.com/?UTM_MEDIUM=m&fbclid=1"_s,
                 u"https://example.com/"_s},
        LinkCase{"SettingOff", false, VaviKind::link, tracked, tracked},
        LinkCase{"NotALink", true, VaviKind::text, tracked, tracked},
        LinkCase{"NothingToRemove", true, VaviKind::link, u"https://example.com/a?q=%2F"_s,
                 u"https://example.com/a?q=%2F"_s},
        LinkCase{"UnparsableLink", true, VaviKind::link, u"not a link at all"_s, u"not a link at all"_s}), testenv::caseName);

} // namespace
