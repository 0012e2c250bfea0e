/*
 * Reads small system files and links whole into byte arrays, keeping no state.
 */
#include "kit/process/ProcFile.h"

#include "kit/process/SmallFile.h"

#include <array>

#include <unistd.h>

namespace kit {

QByteArray readProcFile(const QByteArray &path, qsizetype limit)
{
    SmallFileRead read = readSmallFile(path, limit);
    // A failed read and one without bytes both become an empty array.
    return read && *read ? std::move(**read) : QByteArray();
}

std::optional<QByteArray> readMountTable(const QString &path)
{
    return smallFileBytes(path, 16 << 20);
}

QByteArray readProcLink(const QByteArray &path)
{
    std::array<char, 4096> target{};
    const ssize_t size = ::readlink(path.constData(), target.data(), target.size());
    // readlink adds no terminating zero, so the size must be passed.
    return size > 0 ? QByteArray(target.data(), size) : QByteArray();
}

} // namespace kit
