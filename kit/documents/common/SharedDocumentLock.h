#pragma once

#include "kit/documents/common/SharedDocumentError.h"

#include <QString>

#include <chrono>
#include <optional>

namespace kit {

// The exclusive advisory lock (flock) on a document's lock file, held from construction to
// destruction. Writers in every process take it around their read, change and write. Taking
// it waits at most `patience` (it runs on the UI thread); when the lock file cannot be opened
// or the lock is not granted in time the lock is not held, and the caller must write nothing.
class SharedDocumentLock {
public:
    static constexpr std::chrono::milliseconds defaultPatience{2000};

    explicit SharedDocumentLock(const QString &lockPath, std::chrono::milliseconds patience = defaultPatience);
    ~SharedDocumentLock();

    SharedDocumentLock(const SharedDocumentLock &) = delete;
    SharedDocumentLock &operator=(const SharedDocumentLock &) = delete;

    bool isHeld() const { return m_held; }
    // Why the lock is not held; nothing while it is.
    const std::optional<SharedDocumentError> &problem() const { return m_problem; }

private:
    int m_fd = -1;
    bool m_held = false;
    std::optional<SharedDocumentError> m_problem;
};

} // namespace kit
