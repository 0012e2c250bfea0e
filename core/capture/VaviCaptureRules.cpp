#include "core/capture/VaviCaptureRules.h"

#include "core/analysis/transforms/VaviTransform.h"
#include "core/capture/BoundedImageReader.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vavi::VaviCaptureRules {

namespace {

void stripLinkTracking(VaviItem &item)
{
    const QString text = item.text->toString();
    const std::optional<QString> cleaned = vavi::apply(VaviTransform::stripTracking, text);
    if (!cleaned || *cleaned == text)
        return;
    item.text = *cleaned;
    // The cleaned link is the content now: copying the same link again, with or without its
    // tracking items, merges with this entry.
    item.fingerprint = VaviItem::makeFingerprint(VaviKind::link, cleaned, std::nullopt, std::nullopt);
}

void dropDetails(VaviItem &item)
{
    // A sensitive copy keeps its one-time codes: they are what makes it expire early.
    // The list is built anew rather than cleared: Qt 6.4 compares an emptied list with an
    // unallocated one through memcmp on a null pointer.
    QList<VaviDetail> kept;
    if (item.isSensitive)
        std::ranges::copy_if(item.details, std::back_inserter(kept),
                             [](VaviDetail detail) { return detail == VaviDetail::oneTimeCode; });
    item.details = kept;
}

void compressImage(DetectedVavi &detected)
{
    const std::optional<QByteArray> jpeg = jpegData(*detected.imageData, jpegQuality);
    if (!jpeg)
        return;
    // Width, height and digest stay those of the copied image: the fingerprint rests on
    // the digest, so the same picture copied again still merges with this entry.
    detected.item.image->type = QString(jpegType);
    detected.item.image->byteCount = jpeg->size();
    detected.imageData = *jpeg;
}

} // namespace

DetectedVavi apply(DetectedVavi detected, const VaviSettings &settings)
{
    if (settings.window.stripsTrackingOnCopy && detected.item.kind == VaviKind::link && detected.item.text)
        stripLinkTracking(detected.item);
    if (!settings.window.recognisesDetails && !detected.item.details.isEmpty())
        dropDetails(detected.item);
    if (settings.window.keepsImages == VaviImageKeeping::compressed && detected.imageData
        && detected.item.image)
        compressImage(detected);
    return detected;
}

std::optional<QByteArray> jpegData(const QByteArray &bytes, double quality)
{
    BoundedImageReader reader(bytes);
    // Read oriented: JPEG data written here carries no EXIF orientation of its own.
    const std::optional<QImage> image = reader.read();
    // Transparency would be lost to JPEG, so such images are never re-encoded.
    if (!image || image->hasAlphaChannel())
        return std::nullopt;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
    if (!writer.write(*image))
        return std::nullopt;
    if (jpeg.size() >= bytes.size())
        return std::nullopt;
    return jpeg;
}

} // namespace vavi::VaviCaptureRules
