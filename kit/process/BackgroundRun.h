#pragma once

#include "kit/concurrency/Worker.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace kit {

// Runs `work` on a pool thread, or on `queue` when one is given, and hands its result to `done`
// on `context`'s thread, or drops it when the context is gone by then. The watcher lives on the context's thread and ends with it,
// so however the worker's timing falls, `done` never runs for a dead context. Call it on the
// context's thread.
template <typename T>
void runInBackground(QObject *context, std::function<T()> work, std::function<void(T)> done, Worker *queue = nullptr)
{
    auto promise = std::make_shared<QPromise<T>>();
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done)] {
        if (watcher->future().resultCount() > 0)
            done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(promise->future());
    promise->start();
    auto task = [promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    };
    if (queue)
        queue->post(std::move(task));
    else
        QThreadPool::globalInstance()->start(std::move(task));
}

} // namespace kit
