/*
 * Polls for an exclusive flock without blocking until the patience runs out. The constructor ends
 * in one of two states, m_held set or m_problem filled with the errno, so callers look at these
 * before touching the document. The open descriptor carries the lock until the destructor unlocks
 * and closes it.
 */
#include "kit/documents/common/SharedDocumentLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace kit {

namespace {

constexpr std::chrono::milliseconds retryInterval{10};

} // namespace

SharedDocumentLock::SharedDocumentLock(const QString &lockPath, std::chrono::milliseconds patience)
{
    // O_NOFOLLOW makes the open fail on a symbolic link at lockPath, and O_CLOEXEC keeps a program
    // started meanwhile from inheriting the descriptor and the lock with it.
    m_fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                  0600);
    if (m_fd < 0) {
        m_problem = SharedDocumentError{.kind = SharedDocumentError::Kind::lockNotOpened, .path = lockPath, .code = errno};
        return;
    }
    // Never an open-ended wait: another process may hold the lock for as long as it likes.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return;
        }
        const int error = errno;
        if (error == EINTR)
            continue;
        // The deadline is looked at only after a failed try, so a patience of 0 still makes one
        // attempt. An error other than EWOULDBLOCK ends the loop at once.
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            using Kind = SharedDocumentError::Kind;
            m_problem = SharedDocumentError{.kind = error == EWOULDBLOCK ? Kind::lockBusy : Kind::lockNotTaken,
                                            .path = lockPath,
                                            .code = error};
            return;
        }
        std::this_thread::sleep_for(retryInterval);
    }
}

SharedDocumentLock::~SharedDocumentLock()
{
    if (m_fd < 0)
        return;
    if (m_held)
        ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

} // namespace kit
