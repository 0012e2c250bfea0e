#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace app {

// What the preview window shows of a file, read off the UI thread. Only regular files are
// read, never run, and only up to a bound: a pipe, a device or a file too large for its kind
// is described instead (name, kind and size), as is a picture that cannot be decoded.
struct PreviewFile {
    enum class Content { image, plainText, richText, card };

    // A picture file larger than this is not decoded; a text file shows its start only.
    static constexpr qint64 maxImageBytes = 64 * 1024 * 1024;
    static constexpr qint64 maxTextBytes = 1024 * 1024;
    // The longer side of the picture as shown.
    static constexpr int maxPixelSize = 2400;

    Content content = Content::card;
    QString path;
    QString name;
    // The file's kind and size ("PNG image · 2.4 MB"), or "Folder".
    QString description;
    QImage image;
    QString text;
    QByteArray rtf;

    // Reads `path`; may block on a slow disk, so runs off the UI thread.
    static PreviewFile load(const QString &path);
};

} // namespace app
