#include "kit/process/SmallFile.h"

#include "kit/files/FileDescriptor.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

SmallFileRead readSmallFile(const QByteArray &path, qsizetype limit)
{
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.valid()) {
        // A folder on the way that is gone (a process that ended) is the file being gone too.
        if (errno == ENOENT || errno == ENOTDIR)
            return std::optional<QByteArray>();
        return std::unexpected(SmallFileError::unreadable);
    }
    // The kernel's attributes are regular files; a folder, device or fifo in a file's place is
    // not one to read.
    struct stat facts {};
    if (::fstat(fd.get(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return std::unexpected(SmallFileError::unreadable);
    // Most of these files are a few bytes: read them on the stack and allocate only the answer.
    // One byte more than the limit is asked for, so a file of exactly `limit` bytes is told from
    // a longer one. A longer file grows its buffer as it comes, so a generous limit (a table of
    // /proc) costs only what the file holds.
    const qsizetype room = limit + 1;
    std::array<char, 4097> small;
    qsizetype filled = 0;
    while (filled < room && filled < static_cast<qsizetype>(small.size())) {
        const qsizetype want = std::min<qsizetype>(room, static_cast<qsizetype>(small.size())) - filled;
        const ssize_t got = ::read(fd.get(), small.data() + filled, static_cast<size_t>(want));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::unexpected(SmallFileError::unreadable);
        if (got == 0)
            return std::optional<QByteArray>(QByteArray(small.data(), filled));
        filled += got;
    }
    if (filled > limit)
        return std::unexpected(SmallFileError::tooLarge);
    QByteArray bytes(small.data(), filled);
    while (bytes.size() < room) {
        const qsizetype start = bytes.size();
        const qsizetype want = std::min<qsizetype>(room - start, std::max<qsizetype>(start, 65536));
        bytes.resize(start + want);
        const ssize_t got = ::read(fd.get(), bytes.data() + start, static_cast<size_t>(want));
        if (got < 0 && errno == EINTR) {
            bytes.truncate(start);
            continue;
        }
        if (got < 0)
            return std::unexpected(SmallFileError::unreadable);
        bytes.truncate(start + got);
        if (got == 0)
            return std::optional<QByteArray>(std::move(bytes));
    }
    return std::unexpected(SmallFileError::tooLarge);
}

SmallFileRead readSmallFile(const QString &path, qsizetype limit)
{
    return readSmallFile(QFile::encodeName(path), limit);
}

std::optional<QByteArray> smallFileBytes(const QString &path, qsizetype limit)
{
    SmallFileRead read = readSmallFile(path, limit);
    if (!read)
        return std::nullopt;
    return std::move(*read);
}

std::optional<qint64> smallFileInteger(const QString &path)
{
    const std::optional<QByteArray> bytes = smallFileBytes(path, 64);
    if (!bytes)
        return std::nullopt;
    bool ok = false;
    const qint64 value = bytes->trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace kit
