#pragma once

#include "kit/json/Json.h"

#include <QString>

namespace vavi {

// Facts about the image of an image entry; the bytes themselves live in the store's files.
struct VaviImageInfo {
    QString type;        // type identifier of the stored bytes, e.g. "public.jpeg"
    double width = 0;    // pixels
    double height = 0;   // pixels
    qint64 byteCount = 0;
    QString digest;      // SHA-256 of the bytes as first captured, 64 lowercase hex digits

    // The most pixels a picture is ever decoded at full size for: 8192 × 8192, 256 MB as 32-bit
    // pixels. Screens and most cameras stay well below it; a forged header of 40,000 × 40,000
    // does not.
    static constexpr qint64 mostDecodedPixels = qint64(8192) * 8192;

    // Whether the picture has more pixels than are ever decoded: it was kept without a
    // thumbnail, so a view that would show one says it is too large to preview.
    bool isTooLargeToDecode() const { return width * height > double(mostDecodedPixels); }

    friend bool operator==(const VaviImageInfo &, const VaviImageInfo &) = default;

    template <typename Fields, typename Self>
    static void fields(Fields &f, Self &info)
    {
        using namespace Qt::StringLiterals;
        f.required("type"_L1, info.type);
        f.required("width"_L1, info.width);
        f.required("height"_L1, info.height);
        f.required("byteCount"_L1, info.byteCount);
        f.required("digest"_L1, info.digest);
    }
};

} // namespace vavi
