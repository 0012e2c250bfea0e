#pragma once

#include <QList>
#include <QUuid>

#include <functional>
#include <optional>

namespace vavi {

// The progress of a paste stack handed out one copy per ⌘V. It only moves forward: the copy
// named by `nextID` goes on the pasteboard, `waiting` notes the change count it made, and
// `wentOut` moves on once the user has pasted it.
struct VaviStackSequence {
    QList<QUuid> ids; // in paste order; never changed
    qsizetype next = 0;
    // The current copy is on the pasteboard, waiting for the user's ⌘V.
    bool isWaiting = false;
    // The pasteboard change count recorded when the current copy was placed.
    std::optional<qint64> waitingCount;

    explicit VaviStackSequence(QList<QUuid> stackIDs) : ids(std::move(stackIDs)) {}

    qsizetype count() const { return ids.size(); }
    bool isFinished() const { return next >= count(); }
    std::optional<QUuid> nextID() const;
    // The 1-based number of the copy in hand; it stays at `count` once finished, and is 0 for
    // an empty sequence.
    qsizetype nextNumber() const;

    // Nothing changes once finished.
    void waiting(qint64 changeCount);
    void wentOut();
    // Passes over copies that no longer exist, up to the first that does. The recorded change
    // count stays: it belongs to the pasteboard, not to the skipped copy.
    void skipMissing(const std::function<bool(const QUuid &)> &exists);

    friend bool operator==(const VaviStackSequence &, const VaviStackSequence &) = default;
};

} // namespace vavi
