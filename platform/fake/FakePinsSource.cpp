#include "platform/fake/FakePinsSource.h"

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

} // namespace platform
