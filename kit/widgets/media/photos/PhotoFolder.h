#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace kit {

// The stateless helpers under the photo slideshow: which files count as pictures, a folder's
// pictures in the order a file manager lists them, the bookmark that finds a chosen folder
// again after it was renamed, and a picture decoded just large enough for the widget. Files and
// folders are named by absolute paths. Every operation may run on any thread; listing,
// resolving and decoding block on the disk, so the slideshow runs them on its own queue.
struct PhotoFolder {
    // The most pictures taken from one folder.
    static constexpr qsizetype maxFiles = 500;
    // The bounds of a thumbnail's longer side, in pixels.
    static constexpr int smallestThumbnail = 64;
    static constexpr int largestThumbnail = 4096;

    struct Resolved {
        QString path;
        // Whether access to the folder was opened and must be closed by the holder. Linux has
        // no such access, so a resolve never opens it.
        bool scoped = false;
        friend bool operator==(const Resolved &, const Resolved &) = default;
    };

    using FileTest = std::function<bool(const QString &path)>;

    // The picture rule on a file name: not hidden, with an extension, whose type in the
    // desktop's type database is an image type or derives from one.
    static bool isImageFile(QStringView name);
    // A regular file, or a link to one.
    static bool isRegularFile(const QString &path);
    // The pictures among `paths` that pass `where`, by file name in the file manager's order
    // (ties keep the given order), at most `maxFiles`.
    static QStringList imageFiles(const QStringList &paths, const FileTest &where = isRegularFile);
    // The pictures directly inside `folder`, as `imageFiles` picks them; empty when the folder
    // cannot be read.
    static QStringList contents(const QString &folder);

    // A bookmark of the folder, which still finds it after a rename in its parent folder.
    static std::optional<QByteArray> bookmark(const QString &folder);
    // Where the bookmark's folder is now; none for a bookmark of another form or one whose
    // folder cannot be found.
    static std::optional<Resolved> resolve(const QByteArray &bookmark);

    // The picture decoded upright so that its shorter side covers `pixels`, never enlarged and
    // never longer than `largestThumbnail`; none for a file that is gone, is no regular file,
    // cannot be decoded or claims more memory than a decode may take.
    static std::optional<QImage> thumbnail(const QString &path, double pixels);
    // The longer side a thumbnail of a picture of `size` (absent when unknown) is decoded at.
    static int thumbnailPixelSize(std::optional<QSizeF> size, double pixels);
    // The size a file's header gives, or none when it gives none.
    static std::optional<QSizeF> pixelSize(QSize stored);
};

} // namespace kit
