#include "kit/foundation/SharedDocumentLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kit {

SharedDocumentLock::SharedDocumentLock(const QString &lockPath)
{
    m_fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    int result = 0;
    do {
        result = ::flock(m_fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    m_held = result == 0;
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
