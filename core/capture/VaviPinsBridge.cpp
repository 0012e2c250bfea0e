#include "core/capture/VaviPinsBridge.h"

#include "core/capture/VaviDetector.h"
#include "kit/documents/pins/ClipboardPinsImport.h"
#include "kit/documents/pins/OpenClipboardPins.h"
#include "kit/documents/pins/PinIDs.h"
#include "kit/files/PrivateFile.h"
#include "kit/foundation/UuidText.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

// A link, files or picture pin as a copy: dated when it was pinned, never used yet.
VaviItem direct(const kit::PinRecord &record, VaviKind kind, std::optional<QString> text,
                std::optional<QStringList> filePaths, std::optional<VaviImageInfo> image)
{
    return VaviItem::make(VaviItem::Content{.id = record.id,
                                            .kind = kind,
                                            .text = std::move(text),
                                            .filePaths = std::move(filePaths),
                                            .image = std::move(image),
                                            .appID = record.appID,
                                            .appName = record.appName,
                                            .date = record.date});
}

std::optional<VaviItem> madeFrom(const kit::PinRecord &record)
{
    const std::optional<kit::PinRecord::Kind> kind = record.knownKind();
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case kit::PinRecord::Kind::text: {
        if (!record.text)
            return std::nullopt;
        // Read like a copied text, so a pinned address comes back as a link and a colour as a
        // colour. Never marked sensitive: what is pinned was shown in the clear already.
        PasteboardSnapshot snapshot;
        snapshot.types = {u"public.utf8-plain-text"_s};
        snapshot.string = *record.text;
        std::optional<DetectedVavi> detected =
            VaviDetector::detect(snapshot, 0, std::nullopt, record.appID, record.appName, record.date, record.id);
        if (!detected)
            return std::nullopt;
        return std::move(detected->item);
    }
    case kit::PinRecord::Kind::link:
        if (!record.text)
            return std::nullopt;
        return direct(record, VaviKind::link, record.text, std::nullopt, std::nullopt);
    case kit::PinRecord::Kind::files:
        if (!record.paths || record.paths->isEmpty())
            return std::nullopt;
        return direct(record, VaviKind::file, record.paths->join(u'\n'), record.paths, std::nullopt);
    case kit::PinRecord::Kind::image:
        // The picture's own digest is not known without reading it; the pin's id stands in, so
        // two pictures pinned apart never share a fingerprint.
        return direct(record, VaviKind::image, std::nullopt, std::nullopt,
                      VaviImageInfo{.type = record.imageType.value_or(QString(kit::ClipboardPins::defaultImageType)),
                                    .width = record.width.value_or(0),
                                    .height = record.height.value_or(0),
                                    .byteCount = 0,
                                    .digest = kit::uuidText(record.id)});
    }
    return std::nullopt;
}

} // namespace

std::unique_ptr<VaviPinsBridge> VaviPinsBridge::make(const kit::SharedFolder &folder, kit::NotificationCenter &center,
                                                     std::shared_ptr<kit::Clock> clock,
                                                     const kit::UserDefaults &ownDefaults)
{
    // The earlier stores are read only when there is no document at all.
    std::unique_ptr<Document> document = kit::openClipboardPins(
        folder, center, *clock,
        [&] { return kit::ClipboardPinsImport::legacyWidgetList(ownDefaults, folder); },
        [&] { return kit::ClipboardPinsImport::legacyCorvelFolder(ownDefaults, folder); });
    return std::make_unique<VaviPinsBridge>(std::move(document), folder, std::move(clock));
}

VaviPinsBridge::VaviPinsBridge(std::unique_ptr<Document> document, const kit::SharedFolder &folder,
                               std::shared_ptr<kit::Clock> clock)
    : m_clock(std::move(clock)), m_pictures(folder), m_document(std::move(document))
{
    m_document->setOnChange([this](const kit::ClipboardPins &, const kit::ClipboardPins &) {
        if (const std::function<void()> onChange = m_onChange)
            onChange();
    });
}

VaviPinsBridge::~VaviPinsBridge()
{
    m_document->setOnChange({});
}

QSet<QUuid> VaviPinsBridge::pinnedIDs() const
{
    QSet<QUuid> ids;
    for (const kit::PinRecord &pin : m_document->value().pins)
        ids.insert(pin.id);
    return ids;
}

QList<kit::PinRecord> VaviPinsBridge::pins() const
{
    return m_document->value().pins;
}

std::optional<VaviItem> VaviPinsBridge::item(const kit::PinRecord &record) const
{
    return itemFor(record);
}

std::optional<VaviItem> VaviPinsBridge::itemFor(const kit::PinRecord &record)
{
    std::optional<VaviItem> item = madeFrom(record);
    if (!item)
        return std::nullopt;
    // The pin keeps its identity across reads and across both programs.
    item->id = record.id;
    item->appID = record.appID;
    item->appName = record.appName;
    return item;
}

std::optional<kit::PinRecord> VaviPinsBridge::record(const VaviItem &item) const
{
    if (item.isSensitive)
        return std::nullopt;
    const kit::Date date = m_clock->now();
    switch (item.kind) {
    case VaviKind::text:
    case VaviKind::richText:
    case VaviKind::color:
    case VaviKind::code:
        if (!item.text || item.text->utf16Size() > maxTextLength)
            return std::nullopt;
        return kit::PinRecord::makeText(item.text->toString(), item.id, item.appID, item.appName, date);
    case VaviKind::link:
        // The sibling takes a link pin for an http or https address; anything else stays unpinned.
        if (!item.text || !kit::PinIDs::linkURL(item.text->toString()))
            return std::nullopt;
        return kit::PinRecord::makeLink(item.text->toString(), item.id, item.appID, item.appName, date);
    case VaviKind::file: {
        const QList<QUrl> files = item.fileURLs();
        if (files.isEmpty())
            return std::nullopt;
        return kit::PinRecord::makeFiles(files, item.id, item.appID, item.appName, date);
    }
    case VaviKind::image:
        if (!item.image)
            return std::nullopt;
        return kit::PinRecord::makeImage(item.image->type, item.image->width, item.image->height, item.id, item.appID,
                                         item.appName, date);
    }
    return std::nullopt;
}

std::optional<QByteArray> VaviPinsBridge::pinImageData(const QUuid &id) const
{
    const QList<kit::PinRecord> &pins = m_document->value().pins;
    const auto found = std::find_if(pins.cbegin(), pins.cend(), [&](const kit::PinRecord &pin) { return pin.id == id; });
    if (found == pins.cend())
        return std::nullopt;
    const std::optional<QString> path = m_pictures.imageURL(*found);
    if (!path)
        return std::nullopt;
    std::expected<QByteArray, kit::PrivateFileReadError> bytes = kit::readPrivateFile(*path);
    if (!bytes)
        return std::nullopt;
    return std::move(*bytes);
}

bool VaviPinsBridge::pin(const VaviItem &item, const std::optional<QByteArray> &imageData)
{
    const std::optional<kit::PinRecord> made = record(item);
    if (!made)
        return false;
    std::optional<QString> written;
    if (made->knownKind() == kit::PinRecord::Kind::image) {
        if (!imageData || imageData->size() > maxImageBytes)
            return false;
        written = m_pictures.imageURL(*made);
        if (!written || !kit::PinPictures::writeImage(*imageData, *written))
            return false;
    }
    QList<kit::PinRecord> dropped;
    const auto updated = m_document->update([&](kit::ClipboardPins &pins) { dropped = pins.insert(*made); });
    if (!updated) {
        // The pin is not in the document, so the picture just written belongs to nobody,
        // unless an earlier pin of the same copy still names it.
        if (written && !pinnedIDs().contains(made->id))
            QFile::remove(*written);
        return false;
    }
    // Re-pinning a picture must not delete the file it has just written.
    dropped.removeIf([&](const kit::PinRecord &pin) { return written && m_pictures.imageURL(pin) == written; });
    m_pictures.removeImageFiles(dropped);
    return true;
}

void VaviPinsBridge::unpin(const QUuid &id)
{
    std::optional<kit::PinRecord> removed;
    const auto updated = m_document->update([&](kit::ClipboardPins &pins) { removed = pins.removePin(id); });
    // A picture is deleted only once its pin is gone from the file, never while it is listed.
    if (updated && removed)
        m_pictures.removeImageFiles({*removed});
}

void VaviPinsBridge::removeAll()
{
    QList<kit::PinRecord> removed;
    const auto updated = m_document->update([&](kit::ClipboardPins &pins) { removed = pins.takePins(); });
    if (updated)
        m_pictures.removeImageFiles(removed);
}

} // namespace vavi
