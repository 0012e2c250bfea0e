#include "kit/widgets/sensors/SysfsFile.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kit {

std::optional<QByteArray> readSysfsFile(const QString &path, qsizetype limit)
{
    const QByteArray name = path.toLocal8Bit();
    // Non-blocking and without following a last link: these are kernel attributes, never a
    // fifo or a link someone placed.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    // Attribute files are a few bytes: read them on the stack and allocate only the answer.
    std::array<char, 4097> small;
    QByteArray large;
    char *buffer = small.data();
    if (limit + 1 > static_cast<qsizetype>(small.size())) {
        large.resize(limit + 1);
        buffer = large.data();
    }
    qsizetype filled = 0;
    bool failed = false;
    while (filled < limit + 1) {
        const ssize_t got = ::read(fd, buffer + filled, static_cast<size_t>(limit + 1 - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0)
            break;
        filled += got;
    }
    ::close(fd);
    if (failed || filled > limit)
        return std::nullopt;
    return QByteArray(buffer, filled);
}

std::optional<qint64> readSysfsInteger(const QString &path)
{
    const std::optional<QByteArray> bytes = readSysfsFile(path, 64);
    if (!bytes)
        return std::nullopt;
    bool ok = false;
    const qint64 value = bytes->trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace kit
