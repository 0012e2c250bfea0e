#include "core/capture/VaviDetector.h"

#include "core/analysis/code/CodeDetector.h"
#include "core/analysis/colour/ColorParser.h"
#include "core/analysis/text/SensitiveDetector.h"
#include "core/analysis/text/TextDetails.h"
#include "core/capture/BoundedImageReader.h"
#include "core/capture/ImageThumbnail.h"
#include "kit/documents/pins/PinIDs.h"
#include "kit/foundation/TextSpaces.h"

namespace vavi::VaviDetector {

namespace {

// A rich form is kept only when it is there and small enough; each form on its own.
std::optional<QByteArray> richForm(const std::optional<QByteArray> &data)
{
    if (data && data->size() <= maxRichDataSize)
        return data;
    return std::nullopt;
}

VaviItem::Content files(const QList<QUrl> &urls)
{
    QStringList paths;
    const qsizetype count = std::min(urls.size(), maxFiles);
    paths.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        paths.append(urls[i].toLocalFile());
    VaviItem::Content content;
    content.kind = VaviKind::file;
    content.text = paths.join(u'\n');
    content.filePaths = std::move(paths);
    return content;
}

VaviItem::Content textual(const PasteboardSnapshot &snapshot, const QString &string)
{
    VaviItem::Content content;
    const QStringView trimmed = kit::trimmedWhiteSpaceAndNewlines(string);
    // A link keeps the address as the user copied it, trimmed: a re-serialised URL could differ
    // in escapes or case and would then not match the same link copied again.
    if (kit::PinIDs::linkURL(string)) {
        content.kind = VaviKind::link;
        content.text = trimmed.toString();
        content.linkTitle = snapshot.urlTitle;
        return content;
    }
    if (const std::optional<ColorParser::RGBA> color = ColorParser::parse(string)) {
        content.kind = VaviKind::color;
        content.text = trimmed.toString();
        content.colorHex = ColorParser::hexString(*color);
        return content;
    }
    content.text = string;
    content.rtf = richForm(snapshot.rtf);
    content.html = richForm(snapshot.html);
    if (CodeDetector::looksLikeCode(string))
        content.kind = VaviKind::code;
    else if (content.rtf || content.html)
        content.kind = VaviKind::richText;
    else
        content.kind = VaviKind::text;
    content.details = TextDetails::details(string);
    return content;
}

struct ImageContent {
    VaviItem::Content content;
    QByteArray data;
    std::optional<QByteArray> thumbnail;
};

std::optional<ImageContent> image(const PasteboardSnapshot::Image &image, qint64 imageLimit)
{
    if (image.data.size() > imageLimit)
        return std::nullopt;
    const std::optional<ImageThumbnail::Facts> facts = ImageThumbnail::make(image.data, ImageThumbnail::largestSide);
    if (!facts)
        return std::nullopt;
    ImageContent result;
    result.content.kind = VaviKind::image;
    result.content.image = VaviImageInfo{.type = image.type,
                                         .width = facts->width,
                                         .height = facts->height,
                                         .byteCount = image.data.size(),
                                         .digest = VaviItem::digest(image.data)};
    result.data = image.data;
    result.thumbnail = facts->thumbnail;
    return result;
}

std::optional<VaviItem::Content> pasteboardURL(const PasteboardSnapshot &snapshot)
{
    if (!snapshot.url)
        return std::nullopt;
    const QString trimmed = kit::trimmedWhiteSpaceAndNewlines(*snapshot.url).toString();
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    VaviItem::Content content;
    content.kind = VaviKind::link;
    content.text = trimmed;
    content.linkTitle = snapshot.urlTitle;
    return content;
}

bool isUsableText(const std::optional<QString> &string)
{
    return string && string->size() <= maxTextLength && !kit::trimmedWhiteSpaceAndNewlines(*string).isEmpty();
}

} // namespace

bool readsAsImage(const QByteArray &bytes)
{
    const BoundedImageReader reader(bytes);
    return reader.canRead() && reader.size().has_value();
}

std::optional<DetectedVavi> detect(const PasteboardSnapshot &snapshot, qint64 imageLimit,
                                   std::optional<double> sensitiveLifetime,
                                   const std::optional<QString> &appID, const std::optional<QString> &appName,
                                   kit::Date now, QUuid id)
{
    std::optional<VaviItem::Content> content;
    std::optional<QByteArray> imageData;
    std::optional<QByteArray> thumbnail;
    if (!snapshot.fileURLs.isEmpty()) {
        content = files(snapshot.fileURLs);
    } else if (isUsableText(snapshot.string)) {
        content = textual(snapshot, *snapshot.string);
    } else if (const std::optional<ImageContent> taken = snapshot.image ? image(*snapshot.image, imageLimit) : std::nullopt) {
        content = taken->content;
        imageData = taken->data;
        thumbnail = taken->thumbnail;
    } else {
        content = pasteboardURL(snapshot);
    }
    if (!content)
        return std::nullopt;

    content->id = id;
    content->appID = appID;
    content->appName = appName;
    content->date = now;
    if (sensitiveLifetime && isTextual(content->kind) && content->text
        && SensitiveDetector::isSensitive(*content->text)) {
        content->isSensitive = true;
        content->expiresAt = now.adding(*sensitiveLifetime);
    }
    return DetectedVavi{.item = VaviItem::make(std::move(*content)), .imageData = std::move(imageData),
                        .thumbnail = std::move(thumbnail)};
}

} // namespace vavi::VaviDetector
