#pragma once

#include <QString>

namespace kit::Relaunch {

// Starts a detached process that waits until the process `waitFor` has ended and then becomes
// the program at `path`, started with no arguments, in a session of its own with its streams on
// the null device. The path goes to the kernel as it is, never through a shell, so no character
// in it can change what runs. False when the waiting process could not be made.
bool spawn(const QString &path, qint64 waitFor);

// Starts the waiting process for this process and ends this process at once.
[[noreturn]] void handOver(const QString &path);

} // namespace kit::Relaunch
