#pragma once

#include "kit/widgets/repositories/RepositoryChange.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kit {

// What one run of git's machine-readable status says about a working tree.
struct RepositoryStatus {
    // Absent when HEAD is detached or no header named it.
    std::optional<QString> branch;
    // The full commit id of HEAD; absent before the first commit.
    std::optional<QString> head;
    // As git names it ("origin/main").
    std::optional<QString> upstream;
    qint64 ahead = 0;
    qint64 behind = 0;
    // The upstream could be compared: git printed how far apart the two are.
    bool compared = false;
    // At most 200, conflicts first.
    QList<RepositoryChange> changes;
    // Every change read, those left out of `changes` included.
    qint64 changeCount = 0;
    qint64 untrackedCount = 0;
    qint64 conflictCount = 0;
    // The repository's remotes; filled by the reader, never by the parser.
    QStringList remotes;

    // The first seven characters of `head`.
    std::optional<QString> shortHead() const;
    // There is an upstream, and git could not compare with it: it no longer exists.
    bool isGone() const { return upstream && !compared; }
    // The branch, else the short commit id, else "HEAD".
    QString headName() const;
    // The upstream's remote, else "origin" when there is one or no remote is known, else the
    // first remote.
    QString remoteName() const;

    friend bool operator==(const RepositoryStatus &, const RepositoryStatus &) = default;
};

} // namespace kit
