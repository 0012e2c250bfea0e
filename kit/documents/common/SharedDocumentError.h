#pragma once

#include "kit/files/FileError.h"

#include <QString>

namespace kit {

// Why a shared document was not read or written: what went wrong, on which file, and the
// system's error number where it gave one, so a caller can act on the kind (wait and retry a
// lock another program holds, report a full disk) without reading a sentence. The sentence a
// person reads is made from it by `describe`, where the error reaches a view.
struct SharedDocumentError {
    enum class Kind {
        file,             // reading or writing the document file failed: `operation` and `code` say how
        lockNotOpened,    // the lock file `path` could not be opened: `code`
        lockNotTaken,     // the system refused the lock on `path`: `code`
        lockBusy,         // another program kept the lock on `path` past the wait allowed
        damaged,          // the document `path` is no envelope of a revision and a value
        changedWhileRead, // the document `path` was replaced after it was read, so it was kept
        notMovedAside,    // the damaged document `path` could not be moved aside: `code`, or 0
                          // when every name for it was taken
        notFinite,        // the value holds a number that is not finite, so nothing was written
    };

    Kind kind = Kind::file;
    // The document's file, or its lock file for the lock kinds.
    QString path;
    // The errno the failing call left; 0 where there was none.
    int code = 0;
    // For `file`: the step that failed.
    FileError::Operation operation = FileError::Operation::write;

    static SharedDocumentError fromFile(const FileError &error)
    {
        return {.kind = Kind::file, .path = error.path, .code = error.code, .operation = error.operation};
    }

    friend bool operator==(const SharedDocumentError &, const SharedDocumentError &) = default;
};

// One sentence naming what failed and the file, such as
// "Another program kept the lock file “/home/a/.local/share/shared/.todos.lock” locked".
QString describe(const SharedDocumentError &error);

} // namespace kit
