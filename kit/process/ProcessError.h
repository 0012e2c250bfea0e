#pragma once

#include <QString>

namespace kit {

// Why a child process could not be started: the program and the system's error number, so a
// caller can tell a tool that is not installed (ENOENT) from one it may not run (EACCES)
// without reading a sentence. A request that cannot be passed to the system at all (an empty
// program, a zero byte in an argument) is EINVAL; no pipe for the child's streams is the error
// of the call that made it. The sentence a person reads is made from it by `describe`.
struct ProcessError {
    QString program;
    // The errno of the call that failed.
    int code = 0;

    friend bool operator==(const ProcessError &, const ProcessError &) = default;
};

// One sentence naming the program and the system's reason, such as
// "Could not start “/usr/bin/git”: No such file or directory".
QString describe(const ProcessError &error);

} // namespace kit
