#pragma once

#include "kit/files/FileDescriptor.h"
#include "kit/files/FileError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <expected>
#include <limits>
#include <optional>

// Files that hold a user's private data: nobody else may read them at any moment, and a reader
// never sees a half-written file.
namespace kit {

// Creates `path` and any missing folders above it with permissions 0700; a folder that already
// exists is left as it is. The error names the folder that failed and why.
[[nodiscard]] std::expected<void, FileError> ensurePrivateFolder(const QString &path);

// Writes all of `bytes` to the open descriptor `fd`, going on after interrupted and short
// writes. False when a write fails; errno says why.
bool writeAllToDescriptor(int fd, QByteArrayView bytes);
// Reads `length` bytes at `offset` of the open descriptor `fd` into `out`, going on after
// interrupted and short reads. False when a read fails or the file ends first.
bool readAllFromDescriptorAt(int fd, char *out, qsizetype length, qsizetype offset);

// Replaces the file at `path` as a whole: the bytes go to a temporary file in the same folder that
// is created with permissions 0600 before the first byte is written, are flushed to the disk and
// then renamed over `path`. Missing parent folders are created as `ensurePrivateFolder` does. On
// failure the old file is untouched and no temporary file is left behind.
[[nodiscard]] std::expected<void, FileError> writePrivateFileAtomically(const QString &path, QByteArrayView bytes);

// Writes a file in pieces with the guarantees of `writePrivateFileAtomically`: the pieces go to a
// temporary in the same folder, created 0600 before the first byte, and only `commit` flushes it
// to the disk and renames it over `path`. A writer dropped without a commit removes its temporary,
// so a failed write leaves the old file as it was. Errors name the step, the path and why.
class PrivateFileWriter {
public:
    [[nodiscard]] static std::expected<PrivateFileWriter, FileError> create(const QString &path);
    PrivateFileWriter(PrivateFileWriter &&other) noexcept;
    PrivateFileWriter &operator=(PrivateFileWriter &&) = delete;
    PrivateFileWriter(const PrivateFileWriter &) = delete;
    PrivateFileWriter &operator=(const PrivateFileWriter &) = delete;
    ~PrivateFileWriter();

    [[nodiscard]] std::expected<void, FileError> write(QByteArrayView bytes);
    [[nodiscard]] std::expected<void, FileError> commit();
    // `commit`, keeping the file open for reading: the caller can go back to the very bytes it
    // wrote, also after the file is replaced under its name.
    [[nodiscard]] std::expected<FileDescriptor, FileError> commitKeepingItOpen();

private:
    PrivateFileWriter(QString path, QByteArray temporary, int fd);
    std::unexpected<FileError> abandon(FileError::Operation operation);
    // Renames the flushed temporary over the path.
    std::expected<void, FileError> replace();

    QString m_path;
    QByteArray m_temporary;
    int m_fd = -1;
};

// How reading a private file can fail. A file that is simply not there differs from one that is
// there but cannot be used: the first may be replaced, the second must be kept.
struct PrivateFileReadError {
    enum class Reason { missing, unreadable };
    Reason reason = Reason::unreadable;
    // `describe(file)`.
    QString message;
    // The path and the system's error number.
    FileError file;
};

// Reads a regular file whole. A symbolic link, a folder, a device or a pipe in its place is
// `unreadable`, so a planted link can never make the reader block or read something else. The
// buffer has room for at least `spare` more bytes past the end of the file, for a reader that
// needs padding after the text it parses. A file too large for the memory is `unreadable`.
std::expected<QByteArray, PrivateFileReadError> readPrivateFile(const QString &path, qsizetype spare = 0);
// `readPrivateFile` for a file of another program, which may be of any size: one larger than
// `limit` bytes is `unreadable`, found so before it is read, or once it grew past the limit
// while it was read.
std::expected<QByteArray, PrivateFileReadError> readPrivateFileUpTo(const QString &path, qsizetype limit);

// Removes the temporary files that a writer killed mid-write left in `folder`: regular files named
// as `writePrivateFileAtomically` names its temporaries (".<name>.XXXXXX") that were last changed
// more than `age` ago. Younger ones may belong to a write that is still running. They hold the
// plaintext or sealed bytes of a file that was being replaced. Returns how many were removed.
int removeStaleTemporaries(const QString &folder, std::chrono::seconds age);
// Removes every such temporary in `folder`, whatever its age. Only for a caller that knows no
// writer is running there: a process that alone writes the folder, before it writes anything.
int removeAllTemporaries(const QString &folder);
// Removes every temporary of the one file `path`, whatever its age. Only for a caller that
// holds the lock every writer of that file takes, so none of them can be under way.
int removeTemporariesOf(const QString &path);

// Which file a name stood for: a file replaced under the same name has another identity.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

struct PrivateFileContents {
    QByteArray bytes;
    FileIdentity identity;
    // The file that was read, still open, for a reader that asked to keep it.
    FileDescriptor descriptor;
};

// `readPrivateFile`, also telling which file was read.
std::expected<PrivateFileContents, PrivateFileReadError> readPrivateFileAndIdentity(const QString &path,
                                                                                    qsizetype spare = 0);

// `readPrivateFileAndIdentity`, keeping the file open in `descriptor`: the reader can go back to
// the very bytes it read, also after the file was replaced or removed under its name. A file
// larger than `limit` bytes is `unreadable`, as with `readPrivateFileUpTo`, and is not read.
std::expected<PrivateFileContents, PrivateFileReadError> readPrivateFileKeepingItOpen(
    const QString &path, qsizetype spare = 0, qsizetype limit = std::numeric_limits<qsizetype>::max());

// The identity of what `path` names now, without following a link; nothing when it is not there.
std::optional<FileIdentity> fileIdentity(const QString &path);

} // namespace kit
