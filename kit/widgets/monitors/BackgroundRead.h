#pragma once

#include "kit/concurrency/Worker.h"

#include <QMetaObject>
#include <QObject>

#include <utility>

namespace kit {

// Runs `read` on `queue` and hands its result to `deliver` on the thread of `context`, by a
// queued call that is dropped once the context is gone. The owner of the queue declares it after
// everything `read` touches, so the queue finishes its reads before those go away.
template <typename Read, typename Deliver>
void readInBackground(Worker &queue, QObject *context, Read read, Deliver deliver)
{
    queue.post([context, read = std::move(read), deliver = std::move(deliver)]() mutable {
        auto result = read();
        QMetaObject::invokeMethod(
            context, [deliver = std::move(deliver), result = std::move(result)]() mutable { deliver(std::move(result)); },
            Qt::QueuedConnection);
    });
}

} // namespace kit
