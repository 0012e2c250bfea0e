#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>

#include <functional>
#include <optional>

namespace kit {

// An operation git has under way in a working tree, as its marker files in the git folder say.
enum class RepositoryOperation { merging, rebasing, cherryPicking, reverting, bisecting, applying };

template <>
struct EnumNames<RepositoryOperation> {
    static constexpr std::array<std::string_view, 6> names{"merging",   "rebasing",  "cherryPicking",
                                                           "reverting", "bisecting", "applying"};
    static constexpr std::array<std::string_view, 6> titles{"Merging",   "Rebasing",  "Cherry-picking",
                                                            "Reverting", "Bisecting", "Applying patches"};
};

// The operation under way, from whether an entry of a name exists in the git folder; a rebase
// wins over the merge it may have stopped in.
std::optional<RepositoryOperation> detectRepositoryOperation(const std::function<bool(const QString &name)> &exists);

} // namespace kit
