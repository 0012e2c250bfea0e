/*
 * Keeps pin records in one list, with copies and picture bytes in separate hashes keyed by id.
 * Removing a record leaves its hash entries behind, so the list alone decides what is pinned.
 */
#include "platform/fake/FakePinsSource.h"

using namespace Qt::StringLiterals;

namespace platform {

QSet<QUuid> FakePinsSource::pinnedIDs() const
{
    QSet<QUuid> ids;
    for (const kit::PinRecord &record : m_records)
        ids.insert(record.id);
    return ids;
}

std::optional<vavi::VaviItem> FakePinsSource::item(const kit::PinRecord &record) const
{
    const auto found = m_items.constFind(record.id);
    if (found == m_items.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QByteArray> FakePinsSource::pinImageData(const QUuid &id) const
{
    // Without this check, bytes set for an id would still be returned after it is unpinned.
    if (!pinnedIDs().contains(id))
        return std::nullopt;
    const auto found = m_images.constFind(id);
    return found == m_images.constEnd() ? std::nullopt : std::optional<QByteArray>(*found);
}

bool FakePinsSource::pin(const vavi::VaviItem &item, const std::optional<QByteArray> &)
{
    // Pinning an id again moves it to the front instead of listing it twice; the handler then runs
    // twice, first with the record gone.
    unpin(item.id);
    m_records.prepend(kit::PinRecord{.id = item.id, .kind = u"text"_s, .text = kit::textOf(item.text), .date = item.date});
    m_items.insert(item.id, item);
    change();
    return true;
}

void FakePinsSource::unpin(const QUuid &id)
{
    if (m_records.removeIf([&](const kit::PinRecord &record) { return record.id == id; }) > 0)
        change();
}

void FakePinsSource::removeAll()
{
    if (m_records.isEmpty())
        return;
    m_records.clear();
    change();
}

} // namespace platform
