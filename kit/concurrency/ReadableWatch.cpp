#include "kit/concurrency/ReadableWatch.h"

#include <QPointer>

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace kit {

ReadableWatch::ReadableWatch(int descriptor, std::function<void()> readable, QObject *parent)
    : QObject(parent), m_descriptor(descriptor), m_readable(std::move(readable)),
      m_control(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_descriptor < 0 || m_control < 0)
        return;
    m_thread = std::jthread([this](std::stop_token stopping) { watch(std::move(stopping)); });
    ::pthread_setname_np(m_thread.native_handle(), "readable watch");
}

ReadableWatch::~ReadableWatch()
{
    stop();
    if (m_control >= 0)
        ::close(m_control);
}

void ReadableWatch::stop()
{
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    wake();
    m_thread.join();
}

void ReadableWatch::wake()
{
    const std::uint64_t one = 1;
    // A counter already above zero wakes the thread as well: a lost write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(m_control, &one, sizeof one);
}

void ReadableWatch::watch(std::stop_token stopping)
{
    bool armed = true;
    while (!stopping.stop_requested()) {
        // A negative descriptor is left out of the poll: while the owner reads, only the
        // control descriptor is looked at.
        pollfd looked[2] = {{.fd = m_control, .events = POLLIN, .revents = 0},
                            {.fd = armed ? m_descriptor : -1, .events = POLLIN, .revents = 0}};
        if (::poll(looked, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (looked[0].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(m_control, &count, sizeof count);
            if (m_rearm.exchange(false))
                armed = true;
            continue;
        }
        // The descriptor was closed under the watch: nothing more will come.
        if (looked[1].revents & POLLNVAL)
            return;
        if (looked[1].revents != 0) {
            armed = false;
            QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
        }
    }
}

void ReadableWatch::deliver()
{
    if (!m_thread.joinable())
        return;
    const QPointer<ReadableWatch> self(this);
    if (m_readable)
        m_readable();
    // The owner may have stopped the watch, or let it go, meanwhile.
    if (!self || !m_thread.joinable())
        return;
    m_rearm = true;
    wake();
}

} // namespace kit
