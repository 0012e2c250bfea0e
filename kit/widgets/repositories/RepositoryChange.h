#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>

#include <optional>

namespace kit {

// What happened to one changed path.
enum class RepositoryChangeKind { modified, added, deleted, renamed, untracked, conflicted };

template <>
struct EnumNames<RepositoryChangeKind> {
    static constexpr std::array<std::string_view, 6> names{"modified",  "added",     "deleted",
                                                           "renamed",   "untracked", "conflicted"};
    static constexpr std::array<std::string_view, 6> titles{"Modified", "Added", "Deleted", "Renamed", "New", "Conflict"};
};

// One changed path of a working tree, as git's status gave it.
struct RepositoryChange {
    // How much of the change is in the index.
    enum class Staging { none, partly, fully };

    // Relative to the top of the working tree; a folder ends with "/".
    QString path;
    RepositoryChangeKind kind = RepositoryChangeKind::modified;
    Staging staging = Staging::none;
    // The path before a rename or copy.
    std::optional<QString> original;

    bool isFolder() const { return path.endsWith(u'/'); }
    // The last component of the path, a folder's without its "/".
    QString name() const;

    friend bool operator==(const RepositoryChange &, const RepositoryChange &) = default;
};

template <>
struct EnumNames<RepositoryChange::Staging> {
    static constexpr std::array<std::string_view, 3> names{"none", "partly", "fully"};
};

} // namespace kit
