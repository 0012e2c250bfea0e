#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace vavi {

// An application on the desktop: the one in front when a copy is made, or the one a paste goes
// back to. On Linux the bundle identifier is the application's desktop-entry id (else its
// window class) and the name is the entry's display name.
struct VaviTargetApp {
    qint32 pid = 0;
    std::optional<QString> bundleID;
    std::optional<QString> name;

    friend bool operator==(const VaviTargetApp &, const VaviTargetApp &) = default;
};

} // namespace vavi
