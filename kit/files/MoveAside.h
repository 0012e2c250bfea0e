#pragma once

#include <QString>

#include <expected>
#include <functional>

namespace kit {

// Why a file could not be moved aside. `missing`: there was nothing at the path, so there is
// nothing to keep either; `failed`: the file is still where it was and must not be written over.
struct MoveAsideError {
    enum class Reason { missing, failed };
    Reason reason = Reason::failed;
    QString path;
    // The errno of the failed move; 0 when every name for the file was taken.
    int code = 0;
};

// One sentence naming the file and the reason, such as
// "Could not move “/home/a/todos.json” aside: Permission denied".
QString describe(const MoveAsideError &error);

// The name to try for the `copy`th attempt, counting from 1.
using MoveAsideName = std::function<QString(int copy)>;

// Moves the file at `path` to the first name `nameFor` gives that is free, never replacing
// anything already there, and returns that name. File systems without a no-replace rename
// fall back to a hard link, and where links are refused too, to a rename after checking that
// the name is free (the window is two calls inside our own folder).
std::expected<QString, MoveAsideError> moveAsideWithoutReplacing(const QString &path, const MoveAsideName &nameFor);

} // namespace kit
