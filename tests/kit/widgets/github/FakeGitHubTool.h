#pragma once

#include "kit/widgets/github/GitHubCLI.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A fake `gh` at $HOME/.local/bin/gh of a home of its own, the only place the GitHub readers
// under test look. It answers a REST path (its fourth argument), or any GraphQL call, with the
// files a test left for it: the answer on standard output, a text on standard error, an exit
// status and a sleep. It logs each call's arguments, the variables it was given and how many
// fake processes were alive as it started, and keeps the last GraphQL query argument as given.
struct FakeGitHubTool {
    FakeGitHubTool();

    // The key of a GraphQL call's answer.
    static QString graphql();
    void answer(const QString &requestPath, const QByteArray &output, int status = 0, const QByteArray &errors = {},
                double sleep = 0);
    // The REST paths asked (or "graphql"), in the order the calls started.
    QStringList asked() const;
    // Each call as "arguments 1 to 4|the three variables|processes alive".
    QStringList calls() const;
    QByteArray lastQuery() const;

    QString home;
    QString folder;
    QString path;
    kit::GitHubCLI cli;
};
