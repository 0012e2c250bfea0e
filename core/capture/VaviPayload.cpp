/*
 * Chooses which forms of a history copy go into one write and derives the snapshot that write will
 * leave. `make` fills the payload by the copy's kind, then sets the concealed mark. `written`
 * works from the payload's own fields and asks the pasteboard nothing, so its order of tests
 * decides which forms are listed and which are also readable.
 */
#include "core/capture/VaviPayload.h"

#include "core/capture/VaviPrivacy.h"
#include "kit/system/PasteboardPrivacy.h"

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

VaviPayload contentOf(const VaviItem &item, const std::optional<QByteArray> &imageData, VaviPayload::Form form)
{
    VaviPayload payload;
    // Plain text reduces a file copy to its text without file URLs, and a link to its text without
    // the URL form. An image goes on to the switch, which gives it its own bytes.
    if (form == VaviPayload::Form::plainText && item.kind != VaviKind::image) {
        payload.text = kit::textOf(item.text);
        return payload;
    }
    switch (item.kind) {
    case VaviKind::text:
    case VaviKind::color:
    case VaviKind::code:
        payload.text = kit::textOf(item.text);
        break;
    case VaviKind::richText:
        payload.text = kit::textOf(item.text);
        payload.rtf = kit::unpacked(item.rtf);
        payload.html = kit::unpacked(item.html);
        break;
    case VaviKind::link:
        payload.text = kit::textOf(item.text);
        payload.url = payload.text;
        break;
    case VaviKind::file:
        payload.text = kit::textOf(item.text);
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
    // The mark is set last because it depends on the forms: a sensitive image without its bytes
    // stays unconcealed and empty.
    payload.concealed = item.isSensitive && !payload.isEmpty();
    return payload;
}

bool VaviPayload::isEmpty() const
{
    return !text && !rtf && !html && !url && !image && fileURLs.isEmpty();
}

PasteboardSnapshot VaviPayload::written(const std::optional<QString> &sourceID) const
{
    // The types in the order the system pasteboard writes them.
    PasteboardSnapshot snapshot;
    // Files take precedence over a URL, so at most one of these two types is listed. An address
    // that fails strict parsing adds neither type nor URL, though its text is still written below.
    if (!fileURLs.isEmpty()) {
        snapshot.types.append(u"public.file-url"_s);
        snapshot.fileURLs = fileURLs;
    } else if (url && QUrl(*url, QUrl::StrictMode).isValid()) {
        snapshot.types.append(u"public.url"_s);
        // A link from `make` carries the same string as text and URL: its URL type is listed, but
        // only `string` is filled.
        if (!text)
            snapshot.url = url;
    }
    if (image) {
        snapshot.types.append(image->type);
        if (fileURLs.isEmpty() && !text)
            snapshot.image = PasteboardSnapshot::Image{image->type, image->data};
    }
    if (text) {
        snapshot.types.append(u"public.utf8-plain-text"_s);
        snapshot.string = text;
    }
    if (rtf) {
        snapshot.types.append(u"public.rtf"_s);
        snapshot.rtf = rtf;
    }
    if (html) {
        snapshot.types.append(u"public.html"_s);
        snapshot.html = html;
    }
    // `VaviPrivacy::skipReason` looks for this type first; without it, a snapshot of our own write
    // could be taken for a new copy.
    snapshot.types.append(VaviPrivacy::ownType);
    if (concealed)
        snapshot.types.append(VaviPayload::concealedType);
    if (sourceID) {
        snapshot.types.append(kit::PasteboardPrivacy::sourceType);
        snapshot.sourceID = sourceID;
    }
    return snapshot;
}

} // namespace vavi
