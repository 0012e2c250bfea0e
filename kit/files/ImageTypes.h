#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace kit::ImageTypes {

// Which pin folders name a picture of the type with `pinExtension`: every one, or only the
// sibling's older folder, which still knew one type the shared folder dropped.
enum class PinFolders { every, olderOnly };

// One image type by its type identifier. `extension` is the one the type registry prefers
// ("jpeg"): captions, saved and dragged files use it. `pinExtension` is the one pinned
// pictures are stored under ("jpg"), which other programs read back, so it never follows
// the registry. `mimeType` is the X11 clipboard target the type travels as, where it has one.
// An empty column means the type has no such name.
struct Row {
    QLatin1StringView identifier;
    QLatin1StringView mimeType;
    QLatin1StringView extension;
    QLatin1StringView pinExtension;
    PinFolders pins = PinFolders::every;
};

using namespace Qt::StringLiterals;

// Rows with a MIME type are in the order the clipboard prefers to read them.
inline constexpr std::array<Row, 14> rows{{
    {"public.png"_L1, "image/png"_L1, "png"_L1, "png"_L1},
    {"public.tiff"_L1, "image/tiff"_L1, "tiff"_L1, "tiff"_L1},
    {"public.jpeg"_L1, "image/jpeg"_L1, "jpeg"_L1, "jpg"_L1},
    {"public.heic"_L1, "image/heic"_L1, "heic"_L1, "heic"_L1},
    {"public.heif"_L1, {}, "heif"_L1, {}},
    {"public.avif"_L1, {}, "avif"_L1, {}},
    {"com.compuserve.gif"_L1, {}, "gif"_L1, {}},
    {"com.microsoft.bmp"_L1, {}, "bmp"_L1, {}},
    {"com.microsoft.ico"_L1, {}, "ico"_L1, {}},
    {"org.webmproject.webp"_L1, {}, "webp"_L1, {}},
    {"public.svg-image"_L1, {}, "svg"_L1, {}},
    {"com.adobe.pdf"_L1, {}, "pdf"_L1, {}},
    {"NeXT TIFF v4.0 pasteboard type"_L1, {}, {}, "tiff"_L1},
    {"Apple PNG pasteboard type"_L1, {}, {}, "png"_L1, PinFolders::olderOnly},
}};

// The registry's extension of the type; nothing for a type it does not know.
std::optional<QString> extension(QStringView identifier);

// The extension a pinned picture of the type is stored under in a folder of `folders`;
// nothing for a type that folder does not name.
std::optional<QString> pinExtension(QStringView identifier, PinFolders folders);

} // namespace kit::ImageTypes
