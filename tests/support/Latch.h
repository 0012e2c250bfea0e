#pragma once

#include <condition_variable>
#include <mutex>

namespace testenv {

// A one-way latch: threads wait until another opens it.
class Latch {
public:
    void open()
    {
        {
            std::lock_guard guard(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }
    // Whether it opened within `patience`: a guard for a test that would otherwise hang.
    template <typename Duration>
    bool waitFor(Duration patience)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, patience, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

} // namespace testenv
