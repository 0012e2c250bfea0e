#include "core/records/Pinboard.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QJsonObject Pinboard::toJson() const
{
    return kit::json::ObjectWriter()
        .required(u"id"_s, id)
        .required(u"name"_s, name)
        .required(u"color"_s, color)
        .required(u"symbol"_s, symbol)
        .required(u"itemIDs"_s, itemIDs)
        .take();
}

kit::json::Result<Pinboard> Pinboard::fromJson(const QJsonObject &object)
{
    kit::json::ObjectReader in(object);
    Pinboard board{
        .id = in.required<QUuid>(u"id"),
        .name = in.required<QString>(u"name"),
        .color = in.required<QString>(u"color"),
        .symbol = in.required<QString>(u"symbol"),
        .itemIDs = in.required<QList<QUuid>>(u"itemIDs"),
    };
    return in.finish(std::move(board));
}

void Pinboard::insert(const QUuid &itemID, std::optional<qsizetype> position)
{
    itemIDs.removeAll(itemID);
    const qsizetype at = position ? std::clamp(*position, qsizetype(0), itemIDs.size()) : itemIDs.size();
    itemIDs.insert(at, itemID);
}
