#include "platform/fake/FakePasteboard.h"

#include "core/capture/VaviPrivacy.h"
#include "kit/foundation/PasteboardPrivacy.h"

using namespace Qt::StringLiterals;

namespace platform {

std::optional<vavi::PasteboardSnapshot> FakePasteboard::snapshot()
{
    ++m_snapshotReads;
    if (!m_content || m_content->types.isEmpty())
        return std::nullopt;
    return m_content;
}

qint64 FakePasteboard::write(const vavi::VaviPayload &payload, const std::optional<QString> &sourceID)
{
    m_writes.append(Write{payload, sourceID});
    m_content = written(payload, sourceID);
    ++m_changeCount;
    announce();
    return m_changeCount;
}

void FakePasteboard::copy(std::optional<vavi::PasteboardSnapshot> content)
{
    m_content = std::move(content);
    ++m_changeCount;
    announce();
}

void FakePasteboard::announce()
{
    QMetaObject::invokeMethod(this, [this] { Q_EMIT changed(); }, Qt::QueuedConnection);
}

vavi::PasteboardSnapshot FakePasteboard::written(const vavi::VaviPayload &payload,
                                                 const std::optional<QString> &sourceID)
{
    // The types in the order the system pasteboard writes them.
    vavi::PasteboardSnapshot snapshot;
    if (!payload.fileURLs.isEmpty()) {
        snapshot.types.append(u"public.file-url"_s);
        snapshot.fileURLs = payload.fileURLs;
    } else if (payload.url && QUrl(*payload.url, QUrl::StrictMode).isValid()) {
        snapshot.types.append(u"public.url"_s);
        if (!payload.text)
            snapshot.url = payload.url;
    }
    if (payload.image) {
        snapshot.types.append(payload.image->type);
        if (payload.fileURLs.isEmpty() && !payload.text)
            snapshot.image = vavi::PasteboardSnapshot::Image{payload.image->type, payload.image->data};
    }
    if (payload.text) {
        snapshot.types.append(u"public.utf8-plain-text"_s);
        snapshot.string = payload.text;
    }
    if (payload.rtf) {
        snapshot.types.append(u"public.rtf"_s);
        snapshot.rtf = payload.rtf;
    }
    if (payload.html) {
        snapshot.types.append(u"public.html"_s);
        snapshot.html = payload.html;
    }
    snapshot.types.append(vavi::VaviPrivacy::ownType);
    if (payload.concealed)
        snapshot.types.append(vavi::VaviPayload::concealedType);
    if (sourceID) {
        snapshot.types.append(kit::PasteboardPrivacy::sourceType);
        snapshot.sourceID = sourceID;
    }
    return snapshot;
}

} // namespace platform
