/*
 * Moves a file or folder to the first free name that the caller's function offers, counting copies
 * from 1 to 1000. Each try goes through moveOnce, which falls back from a no-replace rename to a
 * hard link and then to a checked rename, as far as the system supports them. The reason for a
 * failed try travels in errno, so nothing may disturb it before the loop reads it.
 */
#include "kit/files/MoveAside.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

constexpr int maximumCopies = 1000;

enum class Attempt { moved, nameTaken, failed };

// lstat does not follow links, so a dangling symbolic link still counts as a taken name. An error
// other than ENOENT also counts as existing, so an unreadable place is not reported as empty.
bool exists(const QByteArray &path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 || errno != ENOENT;
}

Attempt moveOnce(const QByteArray &source, const QByteArray &target)
{
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return Attempt::moved;
    if (errno == EEXIST)
        return Attempt::nameTaken;
    // These two say that the file system or kernel lacks the no-replace rename; another error is a
    // real failure that the fallbacks would not cure.
    if (errno != EINVAL && errno != ENOSYS)
        return Attempt::failed;
    // No no-replace rename here: a hard link fails when the name is taken.
    if (::link(source.constData(), target.constData()) == 0) {
        if (::unlink(source.constData()) == 0)
            return Attempt::moved;
        // The clean-up unlink can overwrite errno, so the first error is kept and put back for the
        // caller. Removing the new link leaves the file under its old name alone.
        const int error = errno;
        ::unlink(target.constData());
        errno = error;
        return Attempt::failed;
    }
    if (errno == EEXIST)
        return Attempt::nameTaken;
    // These errors mean that hard links are not possible here, as for a folder, which gives EPERM.
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
        return Attempt::failed;
    // Neither: check the name, then rename.
    if (exists(target))
        return Attempt::nameTaken;
    return ::rename(source.constData(), target.constData()) == 0 ? Attempt::moved : Attempt::failed;
}

} // namespace

QString describe(const MoveAsideError &error)
{
    const QString why = error.code != 0 ? QString::fromLocal8Bit(std::strerror(error.code)) : u"every name for it is taken"_s;
    return u"Could not move “"_s + QDir::toNativeSeparators(error.path) + u"” aside: "_s + why;
}

std::expected<QString, MoveAsideError> moveAsideWithoutReplacing(const QString &path, const MoveAsideName &nameFor)
{
    const QByteArray source = QFile::encodeName(path);
    for (int copy = 1; copy <= maximumCopies; ++copy) {
        const QString target = nameFor(copy);
        switch (moveOnce(source, QFile::encodeName(target))) {
        case Attempt::moved:
            return target;
        case Attempt::nameTaken:
            continue;
        case Attempt::failed: {
            // Read before exists runs, since its lstat can change errno.
            const int code = errno;
            // ENOENT may name either side; only a source that is gone means nothing was there.
            const auto reason = exists(source) ? MoveAsideError::Reason::failed : MoveAsideError::Reason::missing;
            return std::unexpected(MoveAsideError{reason, path, code});
        }
        }
    }
    // Code 0 marks that the names ran out, which describe words as every name being taken.
    return std::unexpected(MoveAsideError{MoveAsideError::Reason::failed, path, 0});
}

} // namespace kit
