/*
 * Proposes a file name for an image copy and writes its bytes to the chosen path, turning a
 * failure into text for the user. It keeps no state, so the steps can be used separately.
 */
#include "app/common/preview/image/ImageCopyFile.h"

#include "core/texts/UniformType.h"
#include "kit/files/PrivateFile.h"


namespace app {

QString ImageCopyFile::extension(const std::optional<vavi::VaviImageInfo> &image)
{
    if (image) {
        // A missing image record and a type without a known extension both fall through to "png".
        if (std::optional<QString> known = vavi::UniformType::preferredExtension(image->type))
            return *known;
    }
    return QStringLiteral("png");
}

QString ImageCopyFile::proposedName(kit::Date date, const std::optional<vavi::VaviImageInfo> &image)
{
    // The day in UTC, whatever the user's zone: the same copy is proposed under the same name.
    const QString day = date.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("Image ") + day + u'.' + extension(image);
}

QString ImageCopyFile::proposedName(const std::optional<QString> &title, kit::Date date,
                                   const std::optional<vavi::VaviImageInfo> &image)
{
    // Trimming only decides whether the title is blank; a title that is used keeps its outer
    // spaces. With the extension "png", "a/b" becomes "a-b.png".
    if (!title || title->trimmed().isEmpty())
        return proposedName(date, image);
    QString name = *title;
    name.replace(u'/', u'-').replace(QChar(u'\0'), u'-');
    return name + u'.' + extension(image);
}

std::expected<void, QString> ImageCopyFile::write(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return std::unexpected(QStringLiteral("No file was chosen."));
    if (auto written = kit::writePrivateFileAtomically(path, bytes); !written)
        return std::unexpected(kit::describe(written.error()));
    return {};
}

} // namespace app
