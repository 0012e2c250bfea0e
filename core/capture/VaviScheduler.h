#pragma once

#include <QObject>

#include <functional>

namespace vavi {

// Runs work later on the thread that owns `context`, once, unless the context is gone by then.
// The application schedules on the real event loop; tests pass a scheduler they advance by
// hand, so delays such as the half-second save or the open patience need no waiting.
class VaviScheduler {
public:
    virtual ~VaviScheduler() = default;

    virtual void after(double seconds, QObject *context, std::function<void()> work) = 0;
};

} // namespace vavi
