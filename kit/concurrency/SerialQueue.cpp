/*
 * Tasks wait in a deque under one mutex: `async` appends and wakes the thread, and the loop in
 * `run` takes them from the front and calls each with the mutex released, so a task can queue more
 * work without deadlock.
 */
#include "kit/concurrency/SerialQueue.h"

#include <future>

#include <pthread.h>

namespace kit {

SerialQueue::SerialQueue(QString label) : m_label(std::move(label)) {}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard guard(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void SerialQueue::async(std::function<void()> task)
{
    {
        std::lock_guard guard(m_mutex);
        m_tasks.push_back(std::move(task));
        // Tested under the mutex, so two first callers cannot both start a thread.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void SerialQueue::sync(const std::function<void()> &task)
{
    std::promise<void> done;
    async([&] {
        task();
        done.set_value();
    });
    done.get_future().wait();
}

void SerialQueue::run()
{
    // The kernel keeps at most 15 characters of a thread name; the end of the label is the
    // telling part.
    pthread_setname_np(pthread_self(), m_label.right(15).toUtf8().constData());
    m_runner = std::this_thread::get_id();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        // The wait ends with an empty deque only when stopping, so tasks still queued run first.
        if (m_tasks.empty())
            return;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace kit
