#include "core/texts/UniformType.h"

#include <QMimeDatabase>

#include <array>

using namespace Qt::StringLiterals;

namespace vavi::UniformType {

namespace {

struct ImageType {
    QLatin1StringView identifier;
    QLatin1StringView extension;
};

// The image types a copy can bring, with the extension the type registry prefers for each.
constexpr std::array<ImageType, 12> imageTypes{{
    {"public.png"_L1, "png"_L1},
    {"public.jpeg"_L1, "jpeg"_L1},
    {"public.tiff"_L1, "tiff"_L1},
    {"public.heic"_L1, "heic"_L1},
    {"public.heif"_L1, "heif"_L1},
    {"public.avif"_L1, "avif"_L1},
    {"com.compuserve.gif"_L1, "gif"_L1},
    {"com.microsoft.bmp"_L1, "bmp"_L1},
    {"com.microsoft.ico"_L1, "ico"_L1},
    {"org.webmproject.webp"_L1, "webp"_L1},
    {"public.svg-image"_L1, "svg"_L1},
    {"com.adobe.pdf"_L1, "pdf"_L1},
}};

} // namespace

std::optional<QString> preferredExtension(QStringView typeIdentifier)
{
    for (const ImageType &type : imageTypes) {
        if (typeIdentifier == type.identifier)
            return QString(type.extension);
    }
    return std::nullopt;
}

std::optional<QString> description(QStringView fileExtension)
{
    if (fileExtension.isEmpty())
        return std::nullopt;
    static const QMimeDatabase database;
    // Matching by name only: the file itself is never opened.
    const QMimeType type = database.mimeTypeForFile(u"file."_s + fileExtension, QMimeDatabase::MatchExtension);
    // The default type is "unknown data", and folders are no data.
    if (!type.isValid() || type.isDefault() || type.name() == u"inode/directory"_s)
        return std::nullopt;
    const QString comment = type.comment();
    if (comment.isEmpty())
        return std::nullopt;
    return comment;
}

} // namespace vavi::UniformType
