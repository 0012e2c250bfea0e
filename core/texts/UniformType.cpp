#include "core/texts/UniformType.h"

#include "kit/files/ImageTypes.h"

#include <QMimeDatabase>

using namespace Qt::StringLiterals;

namespace vavi::UniformType {

std::optional<QString> preferredExtension(QStringView typeIdentifier)
{
    return kit::ImageTypes::extension(typeIdentifier);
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
