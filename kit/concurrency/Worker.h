#pragma once

#include "kit/concurrency/ReplyPath.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace kit {

// How a worker ends when its owner lets it go. It is named where the worker is made, so a reader
// of the owner sees what its destructor waits for.
struct WorkerStop {
    enum class Rule : std::uint8_t {
        // Runs every task already queued, and those they queue while it ends, then ends the
        // thread: work whose effect must not be lost (a save, a settings write).
        finish,
        // Waits for the task in hand and drops every task that has not started: work for a view
        // that is going anyway (a picture to decode, a text to count).
        drop,
        // Drops every task that has not started and waits for the one in hand no longer than
        // `patience`; past that the thread is left to end by itself and whatever that task
        // answers is dropped: work that may hang in a system call (a hung mount, a fifo).
        abandon,
    };
    Rule rule;
    std::chrono::milliseconds patience;
};

// One thread of its own, owned by the object whose slow work it does, that runs tasks one after
// another in the order they were given. The UI thread hands work to it and hears back by queued
// call; nothing waits on the UI thread except an owner's end, by the stop rule it chose.
//
// The thread is a QThread the worker holds, so work that makes Qt objects finds a thread Qt
// knows. It starts with the first task, so a worker that is never used costs nothing. It runs
// no event loop: its own queue, not Qt's, is what lets it tell a task queued before the end from
// one queued after, which the stop rules need.
//
// Lifetime. The queue, its lock and the thread's state live in a block the thread shares, so a
// task still running after its worker is gone never reaches freed memory of the worker. A task
// of a worker that may abandon must hold what it touches the same way (by value or by shared
// pointer, never its owner's `this`), since it may run on after the owner is gone; a finishing or
// dropping worker's tasks may use their owner, which outlives them when the worker is declared
// after what they touch. An abandoned thread's QThread is kept by the process and deleted once
// the thread has ended.
class Worker {
public:
    static constexpr WorkerStop finish{WorkerStop::Rule::finish, std::chrono::milliseconds(0)};
    static constexpr WorkerStop drop{WorkerStop::Rule::drop, std::chrono::milliseconds(0)};
    static constexpr WorkerStop abandonAfter(std::chrono::milliseconds patience)
    {
        return {WorkerStop::Rule::abandon, patience};
    }

    // `name` names the thread (the kernel keeps its last 15 characters). Background chores run
    // below the UI's priority; work a user waits for runs at the UI's.
    Worker(QString name, WorkerStop stop, QThread::Priority priority = QThread::NormalPriority);
    // Ends the thread by the stop rule given at the start.
    ~Worker();
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    // Queues `task`. Any thread, also a task of this worker. A task queued after a dropping
    // worker began to end is dropped at once.
    void post(std::function<void()> task);

    // Runs `work()` here and hands its result to `reply` on `context`'s thread, or drops it when
    // the context is gone by then or the worker gave up waiting for it. Call it on the context's
    // thread.
    template <typename Work, typename Reply>
    void ask(QObject *context, Work work, Reply reply)
    {
        post([core = m_core, path = ReplyPath::to(context), work = std::move(work), reply = std::move(reply)]() mutable {
            auto result = work();
            replyUnlessAbandoned(*core, [&] {
                path->post([reply = std::move(reply), result = std::move(result)]() mutable { reply(std::move(result)); });
            });
        });
    }

    // Queues `task` and returns once it has run; every task queued before it has run too. Never
    // call it from a task of this worker, which would wait for itself.
    void postAndWait(const std::function<void()> &task);

    // Whether the caller is a task of this worker: one that must do its work inline, as waiting
    // on the worker from inside it would wait for itself.
    bool isCurrent() const { return QThread::currentThread() == m_thread.get(); }

private:
    struct Core;
    // Runs `post` unless the worker's owner stopped waiting for its thread; the two never meet
    // halfway, so no answer comes after the owner gave up.
    static void replyUnlessAbandoned(Core &core, const std::function<void()> &post);

    std::shared_ptr<Core> m_core;
    std::unique_ptr<QThread> m_thread;
    WorkerStop m_stop;
    QThread::Priority m_priority;
};

} // namespace kit
