#pragma once

#include "kit/widgets/github/GitHubAccountState.h"
#include "kit/widgets/github/GitHubPullRequest.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

// One read of both pull-request lists. A reading that is not `ready` holds no data.
struct GitHubPullsReading {
    GitHubAccountState state;
    std::optional<QString> login;
    // Waiting for the user's review, newest first.
    QList<GitHubPullRequest> reviews;
    // The user's own, newest first.
    QList<GitHubPullRequest> mine;
    // How many there are in all; never fewer than the list holds.
    qint64 reviewTotal = 0;
    qint64 mineTotal = 0;
    // The answer carried data and also reported errors.
    bool partial = false;

    friend bool operator==(const GitHubPullsReading &, const GitHubPullsReading &) = default;
};

} // namespace kit
