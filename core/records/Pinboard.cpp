#include "core/records/Pinboard.h"

QJsonObject Pinboard::toJson() const
{
    return kit::json::Codec<Pinboard>::write(*this).toObject();
}

kit::json::Result<Pinboard> Pinboard::fromJson(const QJsonObject &object)
{
    return kit::json::Codec<Pinboard>::read(object);
}
