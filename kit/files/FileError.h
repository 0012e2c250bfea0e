#pragma once

#include <QString>

namespace kit {

// Why a file or a folder could not be written (or read): which step failed, on which path, and the
// system's own error number, so a caller can tell a full disk (ENOSPC) from a folder it may not
// write (EACCES) without reading a sentence. The sentence a person reads is made from it by
// `describe`, where the error reaches a view.
struct FileError {
    enum class Operation {
        createFolder,  // a folder on the way could not be made
        protectFolder, // a folder could not be given its private permissions
        createFile,    // no file could be made in the folder `path`
        protectFile,   // the new file could not be given its private permissions
        write,         // the bytes did not all reach the file
        flush,         // the file could not be flushed to the disk
        replace,       // the finished file could not take the place of the old one
        read,          // the file could not be read
    };

    Operation operation = Operation::write;
    QString path;
    // The errno the failing call left.
    int code = 0;

    friend bool operator==(const FileError &, const FileError &) = default;
};

// One sentence naming what failed, the path and the system's reason, such as
// "Could not write “/home/a/History.sealed”: No space left on device".
QString describe(const FileError &error);

} // namespace kit
