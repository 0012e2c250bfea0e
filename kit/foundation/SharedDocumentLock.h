#pragma once

#include <QString>

namespace kit {

// The exclusive advisory lock (flock) on a document's lock file, held from construction to
// destruction. Writers in every process take it around their read, change and write. When
// the lock file cannot be opened the work goes on without the lock.
class SharedDocumentLock {
public:
    explicit SharedDocumentLock(const QString &lockPath);
    ~SharedDocumentLock();

    SharedDocumentLock(const SharedDocumentLock &) = delete;
    SharedDocumentLock &operator=(const SharedDocumentLock &) = delete;

    bool isHeld() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

} // namespace kit
