/*
 * Fills in a file's name and description first, then lets the suffix decide whether and how its
 * content is read. The content stays a card until a read, and for a picture its decoding, has
 * succeeded, so a failure at any step still returns something to show.
 */
#include "app/common/preview/window/PreviewFile.h"

#include "app/common/preview/kinds/FileFacts.h"
#include "app/common/pictures/ImageDecoding.h"
#include "kit/files/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace app {

namespace {

enum class Kind { image, plainText, richText, other };

// Goes by the last suffix in any letter case, without opening the file: "notes.rtf.TXT" is plain
// text.
Kind kindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"txt"_s || suffix == u"text"_s)
        return Kind::plainText;
    if (suffix == u"rtf"_s)
        return Kind::richText;
    if (QImageReader::supportedImageFormats().contains(suffix.toLatin1()))
        return Kind::image;
    return Kind::other;
}

// At most `limit` bytes of a regular file. The descriptor is opened without blocking, so a
// pipe put in a file's place cannot hang the reader, and checked before anything is read.
std::optional<QByteArray> readStart(const QString &path, qint64 limit, qint64 &fileSize)
{
    const QByteArray native = QFile::encodeName(path);
    // open stops at the first NUL, so such a path would name a different, shorter one.
    if (native.contains('\0'))
        return std::nullopt;
    const kit::FileDescriptor fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    fileSize = info.st_size;
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(std::min<qint64>(limit, info.st_size)));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        // A signal interrupted the read before any data came, so it is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file has shrunk since fstat; then, as after an error, what was read so
        // far is kept.
        if (got <= 0)
            break;
        done += got;
    }
    // resize leaves new bytes uninitialised, so the part never filled must go.
    bytes.truncate(done);
    return bytes;
}

} // namespace

PreviewFile PreviewFile::load(const QString &path)
{
    PreviewFile file;
    file.path = path;
    file.name = FileFacts::name(path);
    file.description = FileFacts::description(path, FileFacts::systemLook(path));

    const Kind kind = kindOf(path);
    if (kind == Kind::other)
        return file;
    qint64 size = 0;
    const qint64 limit = kind == Kind::image ? maxImageBytes + 1 : maxTextBytes;
    const std::optional<QByteArray> bytes = readStart(path, limit, size);
    if (!bytes)
        return file;
    switch (kind) {
    case Kind::image:
        // Compares the size from fstat, as the bytes read stop at the limit.
        if (size > maxImageBytes)
            return file;
        if (std::optional<QImage> image = ImageDecoding::downsampledImage(*bytes, maxPixelSize)) {
            file.content = Content::image;
            file.image = std::move(*image);
        }
        return file;
    case Kind::plainText:
        file.content = Content::plainText;
        // A cut at 1,048,576 bytes can fall inside a multi-byte character; fromUtf8 puts
        // replacement characters for invalid bytes instead of failing.
        file.text = QString::fromUtf8(*bytes);
        return file;
    case Kind::richText:
        // A cut rich text would not parse as a whole: a longer one is described instead.
        if (size > maxTextBytes)
            return file;
        file.content = Content::richText;
        file.rtf = *bytes;
        return file;
    case Kind::other:
        break;
    }
    return file;
}

} // namespace app
