#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kit {

// Runs tasks one after another, in the order they were given, on one thread of its own. The
// thread starts with the first task, so a queue that is never used costs nothing.
class SerialQueue {
public:
    explicit SerialQueue(QString label);
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;
    // Runs every task already queued, then ends the thread.
    ~SerialQueue();

    void async(std::function<void()> task);
    // Queues the task and returns once it has run; every task queued before it has run too.
    // Never call it from a task of the same queue.
    void sync(const std::function<void()> &task);
    // Whether the caller is a task of this queue: one that must do its work inline, as waiting
    // on the queue from inside it would wait for itself.
    bool isCurrent() const { return m_runner.load() == std::this_thread::get_id(); }

private:
    void run();

    QString m_label;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::thread m_thread;
    // The thread's id, once it runs; read by any thread, so not taken from `m_thread`, which is
    // assigned after the thread has started.
    std::atomic<std::thread::id> m_runner;
};

} // namespace kit
