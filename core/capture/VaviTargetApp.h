#pragma once

#include <QString>

#include <optional>

namespace vavi {

// One running application: the one to paste into, or to give the front back to. Only `pid` is
// used to find and activate it; the other two fields describe it.
struct VaviTargetApp {
    qint32 pid = 0;
    // The desktop-entry id ("org.keepassxc.KeePassXC"), else the window class; absent when the
    // application's windows carry neither.
    std::optional<QString> bundleID;
    // The desktop entry's name, in the user's language where the entry has one.
    std::optional<QString> name;

    friend bool operator==(const VaviTargetApp &, const VaviTargetApp &) = default;
};

} // namespace vavi
