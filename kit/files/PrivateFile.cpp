#include "kit/files/PrivateFile.h"

#include "kit/files/FileDescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

std::unexpected<FileError> failure(FileError::Operation operation, const QString &path, int error)
{
    return std::unexpected(FileError{operation, path, error});
}

// Makes a rename survive a power cut: the folder entry itself must reach the disk. Not every
// file system allows syncing a folder, so a failure here is not an error.
void syncFolder(const QByteArray &folder)
{
    FileDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

// The name mkostemp gives a temporary of `writePrivateFileAtomically`: "." + name + "." + six
// letters or digits.
bool isTemporaryName(std::string_view name)
{
    constexpr std::size_t suffix = 7; // ".XXXXXX"
    if (name.size() < 2 + suffix || name.front() != '.' || name[name.size() - suffix] != '.')
        return false;
    for (std::size_t i = name.size() - suffix + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

} // namespace

bool writeAllToDescriptor(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool readAllFromDescriptorAt(int fd, char *out, qsizetype length, qsizetype offset)
{
    qsizetype got = 0;
    while (got < length) {
        const ssize_t read = ::pread(fd, out + got, static_cast<size_t>(length - got), static_cast<off_t>(offset + got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return false;
        got += read;
    }
    return true;
}

std::expected<void, FileError> ensurePrivateFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    QString prefix;
    for (const QString &part : parts) {
        prefix += u'/' + part;
        const QByteArray native = QFile::encodeName(prefix);
        if (::mkdir(native.constData(), 0700) == 0) {
            // The mode given to mkdir is narrowed by the umask; state it exactly.
            if (::chmod(native.constData(), 0700) != 0)
                return failure(FileError::Operation::protectFolder, prefix, errno);
            continue;
        }
        const int error = errno;
        struct stat info {};
        if (error == EEXIST && ::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        return failure(FileError::Operation::createFolder, prefix, error == EEXIST ? ENOTDIR : error);
    }
    return {};
}

PrivateFileWriter::PrivateFileWriter(QString path, QByteArray temporary, int fd)
    : m_path(std::move(path)), m_temporary(std::move(temporary)), m_fd(fd)
{
}

PrivateFileWriter::PrivateFileWriter(PrivateFileWriter &&other) noexcept
    : m_path(std::move(other.m_path)), m_temporary(std::move(other.m_temporary)), m_fd(std::exchange(other.m_fd, -1))
{
}

PrivateFileWriter::~PrivateFileWriter()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_temporary.constData());
    }
}

std::expected<PrivateFileWriter, FileError> PrivateFileWriter::create(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (auto made = ensurePrivateFolder(folder); !made)
        return std::unexpected(made.error());
    QByteArray temporary = QFile::encodeName(folder + u"/."_s + info.fileName() + u".XXXXXX"_s);
    // mkostemp creates the file with permissions 0600 and fails rather than reuse a name.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failure(FileError::Operation::createFile, folder, errno);
    PrivateFileWriter writer(info.absoluteFilePath(), std::move(temporary), fd);
    if (::fchmod(fd, 0600) != 0)
        return writer.abandon(FileError::Operation::protectFile);
    return writer;
}

std::unexpected<FileError> PrivateFileWriter::abandon(FileError::Operation operation)
{
    const int error = errno;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    ::unlink(m_temporary.constData());
    return failure(operation, m_path, error);
}

std::expected<void, FileError> PrivateFileWriter::write(QByteArrayView bytes)
{
    if (m_fd < 0 || !writeAllToDescriptor(m_fd, bytes))
        return abandon(FileError::Operation::write);
    return {};
}

std::expected<void, FileError> PrivateFileWriter::commit()
{
    if (m_fd < 0)
        return abandon(FileError::Operation::write);
    if (::fsync(m_fd) != 0)
        return abandon(FileError::Operation::flush);
    // A failed close can mean lost data on some file systems.
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0)
        return abandon(FileError::Operation::write);
    return replace();
}

std::expected<FileDescriptor, FileError> PrivateFileWriter::commitKeepingItOpen()
{
    if (m_fd < 0)
        return abandon(FileError::Operation::write);
    if (::fsync(m_fd) != 0)
        return abandon(FileError::Operation::flush);
    // The temporary was made for reading and writing; what was flushed is on the disk, so there
    // is no close to wait for that could still report lost data.
    FileDescriptor kept(std::exchange(m_fd, -1));
    if (auto replaced = replace(); !replaced)
        return std::unexpected(replaced.error());
    return kept;
}

std::expected<void, FileError> PrivateFileWriter::replace()
{
    if (::rename(m_temporary.constData(), QFile::encodeName(m_path).constData()) != 0)
        return abandon(FileError::Operation::replace);
    syncFolder(QFile::encodeName(QFileInfo(m_path).absolutePath()));
    return {};
}

std::expected<void, FileError> writePrivateFileAtomically(const QString &path, QByteArrayView bytes)
{
    auto writer = PrivateFileWriter::create(path);
    if (!writer)
        return std::unexpected(writer.error());
    if (auto written = writer->write(bytes); !written)
        return written;
    return writer->commit();
}

std::expected<QByteArray, PrivateFileReadError> readPrivateFile(const QString &path, qsizetype spare)
{
    auto contents = readPrivateFileAndIdentity(path, spare);
    if (!contents)
        return std::unexpected(std::move(contents.error()));
    return std::move(contents->bytes);
}

std::optional<FileIdentity> fileIdentity(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

namespace {

// Reads block `block` of `blockSize` bytes of a file of `size` into its place in `data`: `got`
// is how many bytes arrived, fewer at the end of the file, and `error` the read's error if any.
void readBlock(int fd, char *data, qsizetype size, qsizetype blockSize, qsizetype block, qsizetype &got, int &error)
{
    const qsizetype offset = block * blockSize;
    const qsizetype length = std::min(blockSize, size - offset);
    while (got < length) {
        const ssize_t read = ::pread(fd, data + offset + got, static_cast<size_t>(length - got),
                                     static_cast<off_t>(offset + got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            error = errno;
        if (read <= 0)
            return;
        got += read;
    }
}

// Reads `size` bytes from the start of the file into `data` in blocks that the calling thread and
// a helper take in turn, and returns how many bytes from the start arrived unbroken (fewer when
// the file shrank meanwhile), or the error of a block that failed. Reading into fresh memory is
// mostly the kernel zeroing and mapping pages; on a virtual machine each page it has not touched
// before also waits on the host, and the 90 MB history took a quarter of a second that way.
// Two threads fault their blocks in at once; the caller takes blocks too, so a helper that
// starts late only takes fewer.
std::expected<qsizetype, int> readInBlocks(int fd, char *data, qsizetype size)
{
    constexpr qsizetype blockSize = 8 * 1024 * 1024;
    const qsizetype blocks = (size + blockSize - 1) / blockSize;
    std::vector<qsizetype> got(static_cast<std::size_t>(blocks), 0);
    std::vector<int> errors(static_cast<std::size_t>(blocks), 0);
    std::atomic<qsizetype> next{0};
    const auto readBlocks = [&] {
        for (qsizetype block = next.fetch_add(1); block < blocks; block = next.fetch_add(1))
            readBlock(fd, data, size, blockSize, block, got[static_cast<std::size_t>(block)],
                      errors[static_cast<std::size_t>(block)]);
    };
    {
        // Without a helper thread the caller reads every block itself.
        std::optional<std::jthread> helper;
        try {
            helper.emplace(readBlocks);
        } catch (const std::system_error &) {
        }
        readBlocks();
    }
    for (qsizetype block = 0; block < blocks; ++block) {
        const auto at = static_cast<std::size_t>(block);
        if (errors[at] != 0)
            return std::unexpected(errors[at]);
        if (got[at] < std::min(blockSize, size - block * blockSize))
            return block * blockSize + got[at];
    }
    return size;
}

// Files from this size on are read in blocks by two threads.
constexpr qsizetype readInBlocksFrom = 16 * 1024 * 1024;

enum class KeepOpen { no, yes };

// A regular file whole, refused when it is larger than `limit` bytes.
std::expected<PrivateFileContents, PrivateFileReadError> readPrivateFileWithin(const QString &path, qsizetype spare,
                                                                               qsizetype limit,
                                                                               KeepOpen keep = KeepOpen::no)
{
    using Reason = PrivateFileReadError::Reason;
    const auto fail = [&](int error) {
        const Reason reason = error == ENOENT ? Reason::missing : Reason::unreadable;
        const FileError file{FileError::Operation::read, path, error};
        return std::unexpected(PrivateFileReadError{reason, describe(file), file});
    };

    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps a pipe planted under this name from stalling the open itself.
    FileDescriptor fd(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.valid())
        return fail(errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return fail(errno);
    if (!S_ISREG(info.st_mode))
        return fail(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    if (info.st_size > limit)
        return fail(EFBIG);

    QByteArray bytes;
    qsizetype filled = 0;
    // A file larger than the memory can hold is a failure to read it, not the end of the process.
    try {
        // The buffer stays on 4 KiB pages. A huge page needs a free 2 MiB stretch, and on a
        // virtual machine that reports free memory to its host, such stretches are the ones the
        // host took back: refilling them ran at a quarter of the speed of small pages, 0.5
        // against 2 GB/s.
        // One spare byte lets the read that sees the end of the file land without growing the buffer.
        bytes.reserve(static_cast<qsizetype>(info.st_size) + 1 + spare);
        bytes.resize(static_cast<qsizetype>(info.st_size) + 1);
        if (info.st_size >= readInBlocksFrom) {
            const auto read = readInBlocks(fd.get(), bytes.data(), static_cast<qsizetype>(info.st_size));
            if (!read)
                return fail(read.error());
            filled = *read;
        }
        // What follows what was read (the whole file, unless it was large): positioned reads, so
        // that a file that grew or shrank meanwhile ends where its end is now.
        for (;;) {
            if (filled > limit)
                return fail(EFBIG); // the file grew past the limit while it was read
            if (filled == bytes.size())
                bytes.resize(bytes.size() + 64 * 1024); // the file grew while it was read
            const ssize_t got = ::pread(fd.get(), bytes.data() + filled, static_cast<size_t>(bytes.size() - filled),
                                        static_cast<off_t>(filled));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return fail(errno);
            }
            if (got == 0)
                break;
            filled += got;
        }
        if (filled > limit)
            return fail(EFBIG);
        // Truncating keeps the allocation, so the spare room stays behind the bytes.
        bytes.truncate(filled);
        if (bytes.capacity() - filled < spare)
            bytes.reserve(filled + spare);
    } catch (const std::bad_alloc &) {
        return fail(ENOMEM);
    }
    return PrivateFileContents{std::move(bytes),
                               FileIdentity{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)},
                               keep == KeepOpen::yes ? std::move(fd) : FileDescriptor()};
}

} // namespace

std::expected<PrivateFileContents, PrivateFileReadError> readPrivateFileAndIdentity(const QString &path,
                                                                                    qsizetype spare)
{
    return readPrivateFileWithin(path, spare, std::numeric_limits<qsizetype>::max());
}

std::expected<PrivateFileContents, PrivateFileReadError> readPrivateFileKeepingItOpen(const QString &path,
                                                                                      qsizetype spare,
                                                                                      qsizetype limit)
{
    return readPrivateFileWithin(path, spare, std::max<qsizetype>(limit, 0), KeepOpen::yes);
}

std::expected<QByteArray, PrivateFileReadError> readPrivateFileUpTo(const QString &path, qsizetype limit)
{
    auto contents = readPrivateFileWithin(path, 0, std::max<qsizetype>(limit, 0));
    if (!contents)
        return std::unexpected(std::move(contents.error()));
    return std::move(contents->bytes);
}

namespace {

// Removes the regular files in `folder` named as `writePrivateFileAtomically` names its
// temporaries for which `remove` says yes, given the name and the file's status.
template <typename Remove>
int removeTemporariesWhere(const QString &folder, Remove remove)
{
    FileDescriptor folderFd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (!folderFd.valid())
        return 0;
    // fdopendir takes the descriptor over; closedir closes it.
    DIR *entries = ::fdopendir(::dup(folderFd.get()));
    if (!entries)
        return 0;
    int removed = 0;
    while (const dirent *entry = ::readdir(entries)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        struct stat info {};
        // Only plain files: a link or a folder of that name is not something we left.
        if (::fstatat(folderFd.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (!remove(std::string_view(entry->d_name), info))
            continue;
        if (::unlinkat(folderFd.get(), entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(entries);
    return removed;
}

} // namespace

int removeStaleTemporaries(const QString &folder, std::chrono::seconds age)
{
    const std::time_t cutoff = std::time(nullptr) - static_cast<std::time_t>(age.count());
    return removeTemporariesWhere(folder, [cutoff](std::string_view, const struct stat &info) {
        return info.st_mtime < cutoff;
    });
}

int removeAllTemporaries(const QString &folder)
{
    return removeTemporariesWhere(folder, [](std::string_view, const struct stat &) { return true; });
}

int removeTemporariesOf(const QString &path)
{
    const QFileInfo info(path);
    // A temporary of the file is "." + its name + "." + six letters or digits.
    const QByteArray prefix = '.' + QFile::encodeName(info.fileName()) + '.';
    return removeTemporariesWhere(info.absolutePath(), [&prefix](std::string_view name, const struct stat &) {
        return name.size() == static_cast<std::size_t>(prefix.size()) + 6
               && name.starts_with(std::string_view(prefix.constData(), static_cast<std::size_t>(prefix.size())));
    });
}

} // namespace kit
