#pragma once

#include "kit/widgets/github/GitHubAccountState.h"
#include "kit/widgets/github/GitHubWorkflowRun.h"

#include <QList>
#include <QStringList>

namespace kit {

// The outcome of one read of the watched repositories' Actions runs.
struct GitHubActionsReading {
    // `ready` when runs could be read.
    GitHubAccountState state;
    // The newest runs, at most twelve, active ones first.
    QList<GitHubWorkflowRun> runs;
    // The full names asked, in the order asked; empty when the read stopped before asking.
    QStringList repositories;
    // Some repositories answered and at least one other failed.
    bool partial = false;

    friend bool operator==(const GitHubActionsReading &, const GitHubActionsReading &) = default;
};

} // namespace kit
