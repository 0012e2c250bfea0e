#pragma once

#include <QString>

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

private:
    void run();

    QString m_label;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace kit
