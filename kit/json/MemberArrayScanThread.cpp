#include "kit/json/MemberArrayScanThread.h"

namespace kit::json {

MemberArrayScanThread::MemberArrayScanThread(std::string_view member)
    : m_scanner(member)
    , m_thread([this](const std::stop_token &stop) { run(stop); })
{
}

void MemberArrayScanThread::readable(std::string_view done)
{
    {
        const std::lock_guard lock(m_mutex);
        m_readable = done;
    }
    m_changed.notify_one();
}

std::optional<MemberArray> MemberArrayScanThread::finish(std::string_view document)
{
    {
        const std::lock_guard lock(m_mutex);
        m_readable = document;
        m_complete = true;
    }
    m_changed.notify_one();
    m_thread.join();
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
