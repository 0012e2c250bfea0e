/*
 * Looks at and reads files through statx, open and pread, reporting failure as an absent result,
 * an invalid descriptor or -1. The path functions build on facts(), while readWhole() chains
 * open(), readAt() and forget(). open() takes its facts from the descriptor, so they describe the
 * very file that is then read. Reads carry their own offset and leave the descriptor's position
 * alone.
 */
#include "kit/widgets/aiusage/files/AIUsageForeignFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit::AIUsageForeignFile {

namespace {

Date dateOf(const statx_timestamp &time)
{
    return Date::fromUnixSeconds(static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9);
}

AIUsageFileFacts factsOf(const struct statx &info)
{
    AIUsageFileFacts facts;
    // The major number fills the upper 32 bits and the minor the lower, so device 8:1 becomes
    // 0x800000001.
    facts.device = (quint64{info.stx_dev_major} << 32) | info.stx_dev_minor;
    facts.inode = info.stx_ino;
    facts.size = static_cast<qint64>(info.stx_size);
    facts.modified = dateOf(info.stx_mtime);
    // The kernel reports in stx_mask which fields it filled in; without this bit, created keeps
    // its default.
    if ((info.stx_mask & STATX_BTIME) != 0)
        facts.created = dateOf(info.stx_btime);
    facts.regular = S_ISREG(info.stx_mode);
    return facts;
}

constexpr unsigned int wanted = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME;

} // namespace

std::optional<AIUsageFileFacts> facts(const QString &path)
{
    const QByteArray name = path.toUtf8();
    // A NUL inside the name would end the C string early, and a different path would be looked at.
    if (name.isEmpty() || name.contains('\0'))
        return std::nullopt;
    struct statx info{};
    if (::statx(AT_FDCWD, name.constData(), 0, wanted, &info) != 0)
        return std::nullopt;
    return factsOf(info);
}

std::optional<Date> modificationDate(const QString &path)
{
    const std::optional<AIUsageFileFacts> found = facts(path);
    if (!found)
        return std::nullopt;
    return found->modified;
}

bool exists(const QString &path)
{
    return facts(path).has_value();
}

bool isExecutableFile(const QString &path)
{
    const std::optional<AIUsageFileFacts> found = facts(path);
    // Folders usually carry the execute bit too, so access() alone would accept them.
    return found && found->regular && ::access(path.toUtf8().constData(), X_OK) == 0;
}

FileDescriptor open(const QString &path, AIUsageFileFacts *opened)
{
    const QByteArray name = path.toUtf8();
    if (name.isEmpty() || name.contains('\0'))
        return FileDescriptor();
    // O_NOCTTY matters because the file type is checked only after the open: a terminal opened
    // here must not become the controlling one.
    FileDescriptor fd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid())
        return fd;
    struct statx info{};
    if (::statx(fd.get(), "", AT_EMPTY_PATH, wanted, &info) != 0 || !S_ISREG(info.stx_mode))
        return FileDescriptor();
    if (opened)
        *opened = factsOf(info);
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_DONTNEED);
    return fd;
}

qint64 readAt(int fd, char *into, qint64 count, qint64 offset)
{
    for (;;) {
        const ssize_t read = ::pread(fd, into, static_cast<size_t>(count), static_cast<off_t>(offset));
        if (read < 0 && errno == EINTR)
            continue;
        // May be fewer bytes than asked for, and 0 means the end of the file, so callers that need
        // more must loop.
        return read;
    }
}

void forget(int fd, qint64 offset, qint64 count)
{
    // A length of 0 would mean everything up to the end of the file to posix_fadvise, not an empty
    // range.
    if (count > 0)
        ::posix_fadvise(fd, static_cast<off_t>(offset), static_cast<off_t>(count), POSIX_FADV_DONTNEED);
}

std::optional<QByteArray> readWhole(const QString &path, qint64 cap)
{
    AIUsageFileFacts opened;
    const FileDescriptor fd = open(path, &opened);
    if (!fd.valid() || opened.size > cap)
        return std::nullopt;
    QByteArray bytes;
    // The size may change while we read: the file is read to its end, within the cap.
    bytes.resize(static_cast<qsizetype>(std::min(cap, opened.size)));
    qint64 have = 0;
    for (;;) {
        // A full buffer does not prove the end was reached. For a 10-byte file the first read
        // fills it, it grows to 4096, and the next read gives 0 and ends the loop. A reported size
        // of 0 also starts with 4096, unless the cap is smaller.
        if (have == bytes.size()) {
            if (have >= cap)
                break;
            bytes.resize(static_cast<qsizetype>(std::min(cap, std::max<qint64>(have * 2, 4096))));
        }
        const qint64 read = readAt(fd.get(), bytes.data() + have, bytes.size() - have, have);
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        have += read;
    }
    // A file that grew past the cap while we read is refused like one that was too large.
    if (have >= cap) {
        // One byte past the cap tells a file of exactly the cap, which is accepted, from a longer
        // one.
        char extra = 0;
        if (readAt(fd.get(), &extra, 1, have) > 0)
            return std::nullopt;
    }
    forget(fd.get(), 0, have);
    bytes.resize(static_cast<qsizetype>(have));
    return bytes;
}

} // namespace kit::AIUsageForeignFile
