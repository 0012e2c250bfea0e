#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace platform {

// The application packaged as an AppImage: one executable file made of a small ELF program
// followed by a SquashFS image of the application's folder, which the program mounts read-only
// and runs from.
namespace AppImage {

// The AppImage file this process was started from, as its runtime announces it; nothing when
// the process does not run from an AppImage mount.
std::optional<QString> runningImage(const QProcessEnvironment &environment);

// Where the SquashFS image starts: right after the ELF program's section header table, which
// ends it. Nothing when the file is no ELF program or the table lies past its end.
std::optional<qint64> payloadOffset(const QString &path);

// The application identifier of an AppImage: the name of the one desktop entry at the top of
// its image ("app.orlanthe.vavi.desktop"). The image is only listed, never mounted or run, with
// unsquashfs; nothing when the file is no AppImage, it holds no single entry, or the listing
// does not finish within `timeoutMilliseconds`.
std::optional<QString> identifierOf(const QString &path, int timeoutMilliseconds = 5000);

} // namespace AppImage

} // namespace platform
