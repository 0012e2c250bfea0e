#pragma once

#include "kit/widgets/repositories/RepositoryOperation.h"
#include "kit/widgets/repositories/RepositoryProblem.h"
#include "kit/widgets/repositories/RepositoryStatus.h"

#include <optional>

namespace kit {

// What is known of one watched folder. A good read has a status and no problem; a failed one
// a problem and nothing else.
struct RepositoryState {
    std::optional<RepositoryStatus> status;
    std::optional<RepositoryOperation> operation;
    std::optional<RepositoryProblem> problem;
    // The state came from a read.
    bool read = false;
    // The repository's git folder, kept so later reads need not look it up.
    std::optional<QString> gitFolder;

    friend bool operator==(const RepositoryState &, const RepositoryState &) = default;
};

} // namespace kit
