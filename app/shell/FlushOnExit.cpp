#include "app/shell/FlushOnExit.h"

#include <QThread>

#include <cstdlib>
#include <mutex>
#include <utility>

namespace app {

namespace {

// What exit() runs, and the thread allowed to run it. An atexit handler cannot be taken back,
// so it is registered once and does nothing while no FlushOnExit lives.
std::function<void()> pendingFlush;
QThread *flushThread = nullptr;

extern "C" void flushBeforeExit()
{
    if (!pendingFlush || QThread::currentThread() != flushThread)
        return;
    // Taken out first: a flush that itself ends the process does not run twice.
    const std::function<void()> flush = std::exchange(pendingFlush, nullptr);
    flush();
}

} // namespace

FlushOnExit::FlushOnExit(std::function<void()> flush)
{
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(flushBeforeExit); });
    pendingFlush = std::move(flush);
    flushThread = QThread::currentThread();
}

FlushOnExit::~FlushOnExit()
{
    pendingFlush = nullptr;
    flushThread = nullptr;
}

} // namespace app
