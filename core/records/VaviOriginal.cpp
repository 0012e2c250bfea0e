#include "core/records/VaviOriginal.h"

using namespace Qt::StringLiterals;

QJsonObject VaviOriginal::toJson() const
{
    return kit::json::ObjectWriter()
        .required(u"kind"_s, kind)
        .optional(u"text"_s, text)
        .optional(u"rtf"_s, rtf)
        .optional(u"html"_s, html)
        .take();
}

kit::json::Result<VaviOriginal> VaviOriginal::fromJson(const QJsonObject &object)
{
    kit::json::ObjectReader in(object);
    VaviOriginal original{
        .kind = in.required<VaviKind>(u"kind"),
        .text = in.optional<QString>(u"text"),
        .rtf = in.optional<QByteArray>(u"rtf"),
        .html = in.optional<QByteArray>(u"html"),
    };
    return in.finish(std::move(original));
}
