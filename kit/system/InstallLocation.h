#pragma once

#include "kit/system/InstallPrompt.h"
#include "kit/files/UserDefaults.h"

#include <QString>

#include <expected>
#include <functional>
#include <optional>

namespace kit {

// The offer to move the application into the user's Applications folder. On Linux the
// application is portable as an AppImage: a single file that runs from its own read-only mount
// wherever it lies. Started from anywhere but an Applications folder it offers once per launch
// to move that file to ~/Applications and start again from there.
namespace InstallLocation {

inline constexpr QLatin1StringView declinedMoveKey{"installLocation.declinedMove"};

// Reads the application identifier of an application file; nothing when it is none of ours
// or cannot be read. Reading never runs the file.
using IdentifierReader = std::function<std::optional<QString>(const QString &path)>;

struct InstallError {
    enum class Reason { exists, trash, copy, folder };
    Reason reason = Reason::copy;
    QString path;
    QString message;
};

// True when `path` lies inside /Applications or the home folder's "Applications" folder. The
// folders themselves do not count.
bool isInApplicationsFolder(const QString &path, const QString &home);

// True when `path` lies on a read-only file system, such as a mounted disk image or a
// write-protected medium; false when that cannot be told.
bool isOnDiskImage(const QString &path);

// The home folder's "Applications" folder, created when missing.
std::expected<QString, InstallError> applicationsFolder(const QString &home);

// Puts the application file into `folder` under its own name and answers the new path. An
// existing file of that name is replaced only when it carries the same identifier, and then it
// goes to the trash first; anything else there stays untouched and the install fails.
std::expected<QString, InstallError> install(const QString &source, const QString &folder,
                                             const std::optional<QString> &identifier,
                                             const IdentifierReader &identifierOf);

// Moves a file or folder to the user's trash.
std::expected<void, InstallError> trash(const QString &path);

struct Offer {
    QString appName;
    // The application file this process runs from; nothing when it does not run from one
    // (an installed package), and then there is nothing to offer.
    std::optional<QString> source;
    std::optional<QString> identifier;
    QString home;
};

struct Services {
    UserDefaults &defaults;
    InstallPrompt &prompt;
    IdentifierReader identifierOf;
    // Ends this process after starting the new copy; returns only in tests.
    std::function<void(const QString &path)> relaunch;
};

// The whole flow. Returns when there is nothing to do, when the user declines and after a
// failure has been shown; after a successful move it hands over to `relaunch`.
void offerMove(const Offer &offer, Services services);

} // namespace InstallLocation

} // namespace kit
