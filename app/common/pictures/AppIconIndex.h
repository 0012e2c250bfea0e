#pragma once

#include <QString>

#include <optional>

namespace app {

// The installed applications' desktop entries, as far as icons go: the `Icon=` value (a theme
// icon name or an absolute path) of the entry whose id is `bundleID`, else of the entry whose
// `StartupWMClass` is. Nothing for an id no entry has. Answers from memory, at once.
class AppIconIndex {
public:
    virtual ~AppIconIndex() = default;
    virtual std::optional<QString> iconOf(const QString &bundleID) const = 0;
};

} // namespace app
