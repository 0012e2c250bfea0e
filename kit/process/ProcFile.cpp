#include "kit/process/ProcFile.h"

#include "kit/files/FileDescriptor.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace kit {

QByteArray readProcFile(const QByteArray &path, qsizetype limit)
{
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.valid())
        return {};
    QByteArray bytes;
    std::array<char, 65536> buffer{};
    while (bytes.size() < limit) {
        const ssize_t count = ::read(fd.get(), buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        bytes.append(buffer.data(), std::min<qsizetype>(count, limit - bytes.size()));
    }
    return bytes;
}

QByteArray readProcLink(const QByteArray &path)
{
    std::array<char, 4096> target{};
    const ssize_t size = ::readlink(path.constData(), target.data(), target.size());
    return size > 0 ? QByteArray(target.data(), size) : QByteArray();
}

} // namespace kit
