#include "core/records/Pinboard.h"

#include <algorithm>

namespace vavi {

QJsonObject Pinboard::toJson() const
{
    return kit::json::Codec<Pinboard>::write(*this).toObject();
}

kit::json::Result<Pinboard> Pinboard::fromJson(const QJsonObject &object)
{
    return kit::json::Codec<Pinboard>::read(object);
}

void Pinboard::insert(const QUuid &itemID, std::optional<qsizetype> position)
{
    itemIDs.removeAll(itemID);
    const qsizetype at = position ? std::clamp(*position, qsizetype(0), itemIDs.size()) : itemIDs.size();
    itemIDs.insert(at, itemID);
}

} // namespace vavi
