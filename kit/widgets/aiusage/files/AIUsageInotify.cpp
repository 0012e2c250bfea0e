/*
 * Wraps a non-blocking inotify descriptor and decodes its events. The socket notifier calls
 * readPending(), which drains the descriptor through feed() and then runs the after-read callback.
 * If the descriptor could not be opened, there is no notifier, add() fails and readPending()
 * returns at once.
 */
#include "kit/widgets/aiusage/files/AIUsageInotify.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace kit {

AIUsageInotify::AIUsageInotify(QObject *context, Handler handler, std::function<void()> afterRead)
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_handler(std::move(handler)), m_afterRead(std::move(afterRead))
{
    if (m_fd < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read, context);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, context, [this] { readPending(); });
}

AIUsageInotify::~AIUsageInotify()
{
    // The notifier goes before the descriptor is closed, so it never listens on a closed or reused
    // number.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

int AIUsageInotify::add(const QString &path, quint32 mask)
{
    if (m_fd < 0) {
        // No system call has set errno on this path, and callers may read it after a -1.
        errno = EBADF;
        return -1;
    }
    return ::inotify_add_watch(m_fd, path.toUtf8().constData(), mask);
}

void AIUsageInotify::remove(int watch)
{
    if (m_fd >= 0)
        ::inotify_rm_watch(m_fd, watch);
}

void AIUsageInotify::readPending()
{
    if (m_fd < 0)
        return;
    alignas(inotify_event) std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t count = ::read(m_fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        // With the queue drained, the non-blocking read fails with EAGAIN, which is the usual way
        // out.
        if (count <= 0)
            break;
        feed(QByteArrayView(buffer.data(), count));
    }
    // Runs even when no event was read, so the callback must keep track of whether there is
    // something to do.
    if (m_afterRead)
        m_afterRead();
}

void AIUsageInotify::feed(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (at + static_cast<qsizetype>(sizeof(inotify_event)) <= bytes.size()) {
        inotify_event header{};
        std::memcpy(&header, bytes.data() + at, sizeof header);
        const qsizetype nameAt = at + static_cast<qsizetype>(sizeof header);
        if (nameAt + header.len > bytes.size())
            return;
        Event event{header.wd, header.mask, {}};
        if (header.len > 0)
            event.name = QString::fromUtf8(bytes.data() + nameAt, static_cast<qsizetype>(::strnlen(bytes.data() + nameAt, header.len)));
        // The length includes the NUL padding after the name: for "a.json" with a length of 16,
        // the name has 6 characters but the next event starts 32 bytes after this one.
        at = nameAt + header.len;
        m_handler(event);
    }
}

} // namespace kit
