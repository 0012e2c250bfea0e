#include "core/capture/VaviPayload.h"

namespace vavi {

namespace {

VaviPayload contentOf(const VaviItem &item, const std::optional<QByteArray> &imageData, VaviPayload::Form form)
{
    VaviPayload payload;
    if (form == VaviPayload::Form::plainText && item.kind != VaviKind::image) {
        payload.text = item.text;
        return payload;
    }
    switch (item.kind) {
    case VaviKind::text:
    case VaviKind::color:
    case VaviKind::code:
        payload.text = item.text;
        break;
    case VaviKind::richText:
        payload.text = item.text;
        payload.rtf = item.rtf;
        payload.html = item.html;
        break;
    case VaviKind::link:
        payload.text = item.text;
        payload.url = item.text;
        break;
    case VaviKind::file:
        payload.text = item.text;
        payload.fileURLs = item.fileURLs();
        break;
    case VaviKind::image:
        // An image is written only as itself: without its bytes there is nothing to write.
        if (imageData && item.image)
            payload.image = VaviImagePayload{item.image->type, *imageData};
        break;
    }
    return payload;
}

} // namespace

VaviPayload VaviPayload::make(const VaviItem &item, const std::optional<QByteArray> &imageData, Form form)
{
    VaviPayload payload = contentOf(item, imageData, form);
    payload.concealed = item.isSensitive && !payload.isEmpty();
    return payload;
}

bool VaviPayload::isEmpty() const
{
    return !text && !rtf && !html && !url && !image && fileURLs.isEmpty();
}

} // namespace vavi
