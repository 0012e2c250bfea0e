#pragma once

#include "kit/widgets/dev/ProcessIdentity.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kit {

// What the recognition of local servers asks about a listening process beyond its listener
// record, by process id: its executable, its arguments, the project it works in and who it is.
// `live` reads the running system; tests hand in their own functions. Each function may be
// called from any thread and keeps nothing between calls; each failure is the empty answer.
struct LocalServerProcess {
    std::function<std::optional<QString>(qint32 pid)> path;
    // Program name first; empty when it cannot be read.
    std::function<QStringList(qint32 pid)> arguments;
    std::function<std::optional<QString>(qint32 pid)> project;
    std::function<std::optional<ProcessIdentity>(qint32 pid)> identity;

    // The lookups over `proc` (the kernel's process tables), projects ending their walk at
    // `home`.
    static LocalServerProcess live(const QString &proc, const QString &home);
    // The same over /proc and the user's home folder.
    static LocalServerProcess live();

    // The files and folders that mark a project's top folder, in the order they are tested.
    static const QStringList &projectMarkers();
    // The project a process working in `directory` belongs to: the name in the nearest
    // package.json, else the name of the nearest folder holding a marker, looking at the
    // directory and at most five folders above it but never at "/" or `home`; else the
    // directory's own name. None for "", "/" and `home` itself.
    static std::optional<QString> projectName(const QString &directory, const QString &home);
};

} // namespace kit
