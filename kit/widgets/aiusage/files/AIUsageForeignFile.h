#pragma once

#include "kit/files/FileDescriptor.h"
#include "kit/foundation/Date.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kit {

// What the usage readers know of a file another program keeps: enough to tell whether it
// changed (size, modification time) and whether it is still the same file (inode, birth time).
struct AIUsageFileFacts {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    Date modified;
    // The birth time where the file system keeps one, else the distant past.
    Date created = distantPast;
    bool regular = false;

    friend bool operator==(const AIUsageFileFacts &, const AIUsageFileFacts &) = default;
};

// The one way the usage readers open the files of other programs (the AI tools' settings,
// transcripts and logs). Those files are only ever read: links are followed, since dotfile
// managers link them into place, but only a regular file is read, and it is opened without
// blocking and checked on the open descriptor, so a pipe or device planted under the name can
// neither hang the reader nor be read. Their content is never logged.
namespace AIUsageForeignFile {

// No file of another program is read whole beyond this.
inline constexpr qint64 largestWhole = qint64{256} * 1024 * 1024;

// The facts of whatever the path names, links followed; none when it cannot be looked at.
std::optional<AIUsageFileFacts> facts(const QString &path);
// The modification time of a file or folder, links followed.
std::optional<Date> modificationDate(const QString &path);
// Whether the path names an existing file or folder, links followed.
bool exists(const QString &path);
// Whether the path names a regular file that this user may run.
bool isExecutableFile(const QString &path);

// Opens a regular file read-only for positional reads and tells the kernel not to keep what
// is read in its page cache; an invalid descriptor when it is missing, unreadable or not a
// regular file. `opened` receives the facts of the open file, which are the ones to trust.
FileDescriptor open(const QString &path, AIUsageFileFacts *opened = nullptr);
// Reads up to `count` bytes at `offset`, going on after interruptions; what was read, or -1.
qint64 readAt(int fd, char *into, qint64 count, qint64 offset);
// Lets the page cache drop the pages of a range just read, so reading a tool's transcripts
// does not push the user's own files out of memory.
void forget(int fd, qint64 offset, qint64 count);

// A regular file whole, up to `cap` bytes; none when it is missing, unreadable, not a
// regular file or larger than the cap.
std::optional<QByteArray> readWhole(const QString &path, qint64 cap = largestWhole);

} // namespace AIUsageForeignFile

} // namespace kit
