#pragma once

#include "core/records/VaviImageInfo.h"
#include "kit/foundation/Date.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

namespace app {

// The file an image copy is saved to from the panel: the name proposed to the user and the
// writing of the bytes as they were copied.
class ImageCopyFile {
public:
    // What the user reads when the write failed, followed by why.
    static constexpr QStringView failureMessage = u"The image couldn’t be saved.";

    // The extension of the copy's image type; "png" for a type this program does not know.
    static QString extension(const std::optional<vavi::VaviImageInfo> &image);
    // "Image " + the copy's calendar day in UTC (yyyy-MM-dd) + "." + the extension.
    static QString proposedName(kit::Date date, const std::optional<vavi::VaviImageInfo> &image);
    // The copy's own title + "." + the extension when it has a title that is not blank, with "/"
    // and NUL made "-" so the name stays one file in the folder chosen; else as above.
    static QString proposedName(const std::optional<QString> &title, kit::Date date,
                                const std::optional<vavi::VaviImageInfo> &image);
    // Writes all the bytes or none: a failed write leaves an older file at `path` as it was.
    // The error says why, in a sentence for the person who chose the file.
    [[nodiscard]] static std::expected<void, QString> write(const QString &path, const QByteArray &bytes);
};

} // namespace app
