#include "core/records/VaviLibrary.h"

#include "kit/json/JsonFields.h"
#include "kit/json/JsonOnDemand.h"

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

void VaviLibrary::encode(kit::json::StreamWriter &out) const
{
    kit::json::writeStream(out, *this);
}

static_assert(VaviLibrary::decodePadding >= static_cast<qsizetype>(simdjson::SIMDJSON_PADDING));

kit::json::Result<VaviLibrary> VaviLibrary::decode(QByteArrayView bytes)
{
    return kit::json::decodeOnDemand<VaviLibrary>(bytes);
}

kit::json::Result<VaviLibrary> VaviLibrary::decodePadded(QByteArrayView bytes)
{
    const auto size = static_cast<std::size_t>(bytes.size());
    return kit::json::decodeOnDemand<VaviLibrary>(kit::json::PaddedBytes{bytes.data(), size, size + decodePadding});
}

kit::json::Result<VaviLibrary> VaviLibrary::decodePadded(QByteArrayView bytes, const kit::json::MemberArray &items)
{
    const auto size = static_cast<std::size_t>(bytes.size());
    return kit::json::decodeOnDemand<VaviLibrary>(kit::json::PaddedBytes{bytes.data(), size, size + decodePadding}, items,
                                                  &VaviLibrary::items, itemsMember);
}

} // namespace vavi
