/*
 * The caller's thread and the scanning thread share one view of the document under a mutex.
 * `readable` lengthens it; `run` copies it out and scans unlocked, so the caller never waits for a
 * scan there. `finish` marks it complete and joins before reading the result.
 */
#include "kit/json/MemberArrayScanThread.h"

#include <system_error>

namespace kit::json {

namespace {

std::string_view bytesOf(QByteArrayView view)
{
    return {view.data(), static_cast<std::size_t>(view.size())};
}

} // namespace

MemberArrayScanThread::MemberArrayScanThread(QLatin1StringView member)
    : m_scanner(std::string_view(member.data(), static_cast<std::size_t>(member.size())))
{
    try {
        m_thread = std::jthread([this](const std::stop_token &stop) { run(stop); });
    } catch (const std::system_error &) {
        // No thread to be had (the process is at its limit): the scan then runs in `finish`.
    }
}

void MemberArrayScanThread::readable(QByteArrayView done)
{
    {
        const std::lock_guard lock(m_mutex);
        m_readable = bytesOf(done);
    }
    m_changed.notify_one();
}

std::optional<MemberArray> MemberArrayScanThread::finish(QByteArrayView document)
{
    {
        const std::lock_guard lock(m_mutex);
        m_readable = bytesOf(document);
        m_complete = true;
    }
    m_changed.notify_one();
    // Joining first leaves the scanner to this thread alone; without a thread nothing was scanned
    // yet, so one call covers it all.
    if (m_thread.joinable())
        m_thread.join();
    else
        m_scanner.scan(bytesOf(document));
    return m_scanner.result();
}

void MemberArrayScanThread::run(const std::stop_token &stop)
{
    std::size_t scanned = 0;
    for (;;) {
        std::string_view readable;
        bool complete = false;
        {
            std::unique_lock lock(m_mutex);
            // False only on a stop request with nothing new; `m_complete` ends the wait even when
            // no bytes were added.
            if (!m_changed.wait(lock, stop, [&] { return m_readable.size() > scanned || m_complete; }))
                return;
            readable = m_readable;
            complete = m_complete;
        }
        m_scanner.scan(readable);
        scanned = readable.size();
        if (complete || m_scanner.settled())
            return;
    }
}

} // namespace kit::json
