#include "core/records/VaviLibrary.h"

#include "kit/foundation/JsonFields.h"

namespace vavi {

QJsonObject VaviLibrary::toJson() const
{
    return kit::json::Codec<VaviLibrary>::write(*this).toObject();
}

kit::json::Result<VaviLibrary> VaviLibrary::fromJson(const QJsonObject &object)
{
    return kit::json::Codec<VaviLibrary>::read(object);
}

kit::json::Result<QByteArray> VaviLibrary::encode() const
{
    // The history can hold long texts with their RTF and HTML; writing the bytes directly is
    // many times faster than building a Qt JSON document first.
    return kit::json::encodeDocument(*this);
}

kit::json::Result<VaviLibrary> VaviLibrary::decode(const QByteArray &bytes)
{
    return kit::json::decodeDocument<VaviLibrary>(bytes);
}

} // namespace vavi
