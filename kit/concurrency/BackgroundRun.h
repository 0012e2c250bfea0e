#pragma once

#include "kit/concurrency/ReplyPath.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <utility>

namespace kit {

// Runs `work` on a thread of Qt's shared pool and hands its result to `done` on `context`'s
// thread, or drops it when the context is gone by then (through kit::ReplyPath, so however the
// timing falls `done` never runs for a dead context). It is for one-off jobs that owe nothing to
// one another, such as a child process run to its time limit, which then run side by side. Work
// that must run in order, or whose end its owner decides, goes to the owner's kit::Worker
// (Worker::ask) instead. Call it on the context's thread.
template <typename T>
void runInBackground(QObject *context, std::function<T()> work, std::function<void(T)> done)
{
    QThreadPool::globalInstance()->start([path = ReplyPath::to(context), work = std::move(work), done = std::move(done)] {
        path->post([done, result = work()]() mutable { done(std::move(result)); });
    });
}

} // namespace kit
