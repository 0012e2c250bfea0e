#include "app/common/preview/window/PreviewScratch.h"

#include "kit/files/FileDescriptor.h"
#include "kit/files/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QUuid>

#include <utility>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// A folder this user owns that nobody else may enter or list: anything else in its place
// could be read or swapped by someone else.
bool isOwnPrivateFolder(const struct stat &info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Opens the root, making it when it is missing, and checks what was opened, not the name:
// a folder swapped in between the check and the use is caught.
kit::FileDescriptor openRoot(const QByteArray &root)
{
    if (::mkdir(root.constData(), 0700) != 0 && errno != EEXIST)
        return kit::FileDescriptor(-1);
    kit::FileDescriptor fd(::open(root.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !isOwnPrivateFolder(info))
        return kit::FileDescriptor(-1);
    return fd;
}

// Deletes everything inside the open folder `fd`, depth first; links are unlinked as names.
void removeContents(int fd, int depth)
{
    // Scratch folders hold one subfolder level; anything deeper is not ours to walk for ever.
    if (depth > 16)
        return;
    const int listing = ::dup(fd);
    if (listing < 0)
        return;
    DIR *dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
            continue;
        struct stat info {};
        if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            kit::FileDescriptor child(::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (child.valid())
                removeContents(child.get(), depth + 1);
            ::unlinkat(fd, name, AT_REMOVEDIR);
        } else {
            ::unlinkat(fd, name, 0);
        }
    }
    ::closedir(dir);
}

} // namespace

QString PreviewScratch::rootPath(const std::optional<QString> &runtimeDir, const QString &tempDir,
                                   const std::optional<QString> &testTag)
{
    QString name = u"Pellmar Clipboard Quick Look"_s;
    if (testTag)
        name += u" (test-"_s + *testTag + u')';
    const bool useRuntime = runtimeDir && QDir::isAbsolutePath(*runtimeDir);
    return QDir::cleanPath((useRuntime ? *runtimeDir : tempDir) + u'/' + name);
}

QString PreviewScratch::standardRootPath(const std::optional<QString> &testTag)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::optional<QString> runtimeDir;
    if (environment.contains(u"XDG_RUNTIME_DIR"_s))
        runtimeDir = environment.value(u"XDG_RUNTIME_DIR"_s);
    return rootPath(runtimeDir, QDir::tempPath(), testTag);
}

std::optional<PreviewScratch::Written> PreviewScratch::write(const QString &root, const QString &fileName,
                                                                 QByteArrayView bytes)
{
    const QByteArray nativeName = QFile::encodeName(fileName);
    if (fileName.isEmpty() || fileName.contains(u'/') || nativeName == "." || nativeName == ".." ||
        nativeName.contains('\0'))
        return std::nullopt;
    const kit::FileDescriptor rootFd = openRoot(QFile::encodeName(root));
    if (!rootFd.valid())
        return std::nullopt;

    // Like mkdtemp: a new random name, made exclusively; a taken name is tried again.
    QString folderName;
    for (int attempt = 0; attempt < 8 && folderName.isEmpty(); ++attempt) {
        const QString candidate = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        if (::mkdirat(rootFd.get(), QFile::encodeName(candidate).constData(), 0700) == 0)
            folderName = candidate;
        else if (errno != EEXIST)
            return std::nullopt;
    }
    if (folderName.isEmpty())
        return std::nullopt;
    kit::FileDescriptor folderFd(
        ::openat(rootFd.get(), QFile::encodeName(folderName).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folderFd.valid())
        return std::nullopt;
    // The umask may have narrowed the mode further, never widened it; state it exactly.
    ::fchmod(folderFd.get(), 0700);

    kit::FileDescriptor file(::openat(folderFd.get(), nativeName.constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.valid())
        return std::nullopt;
    if (::fchmod(file.get(), 0600) != 0 || !kit::writeAllToDescriptor(file.get(), bytes) || !file.close()) {
        ::unlinkat(folderFd.get(), nativeName.constData(), 0);
        return std::nullopt;
    }
    const QString folder = root + u'/' + folderName;
    return Written{folder, folder + u'/' + fileName};
}

void PreviewScratch::remove(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    kit::FileDescriptor fd(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return;
    removeContents(fd.get(), 0);
    ::rmdir(native.constData());
}

} // namespace app
