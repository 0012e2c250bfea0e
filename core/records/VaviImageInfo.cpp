#include "core/records/VaviImageInfo.h"

using namespace Qt::StringLiterals;

QJsonObject VaviImageInfo::toJson() const
{
    return kit::json::ObjectWriter()
        .required(u"type"_s, type)
        .required(u"width"_s, width)
        .required(u"height"_s, height)
        .required(u"byteCount"_s, byteCount)
        .required(u"digest"_s, digest)
        .take();
}

kit::json::Result<VaviImageInfo> VaviImageInfo::fromJson(const QJsonObject &object)
{
    kit::json::ObjectReader in(object);
    VaviImageInfo info{
        .type = in.required<QString>(u"type"),
        .width = in.required<double>(u"width"),
        .height = in.required<double>(u"height"),
        .byteCount = in.required<qint64>(u"byteCount"),
        .digest = in.required<QString>(u"digest"),
    };
    return in.finish(std::move(info));
}
