#include "core/records/VaviLibrary.h"

using namespace Qt::StringLiterals;

QJsonObject VaviLibrary::toJson() const
{
    return kit::json::ObjectWriter()
        .required(u"version"_s, version)
        .required(u"items"_s, items)
        .required(u"pinboards"_s, pinboards)
        .take();
}

kit::json::Result<VaviLibrary> VaviLibrary::fromJson(const QJsonObject &object)
{
    kit::json::ObjectReader in(object);
    VaviLibrary library{
        .version = in.required<qint64>(u"version"),
        .items = in.required<QList<VaviItem>>(u"items"),
        .pinboards = in.required<QList<Pinboard>>(u"pinboards"),
    };
    return in.finish(std::move(library));
}

QByteArray VaviLibrary::encode() const
{
    return kit::json::compact(toJson());
}

kit::json::Result<VaviLibrary> VaviLibrary::decode(const QByteArray &bytes)
{
    const kit::json::Result<QJsonObject> object = kit::json::parseObject(bytes);
    if (!object)
        return std::unexpected(object.error());
    return fromJson(*object);
}
