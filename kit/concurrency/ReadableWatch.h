#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

namespace kit {

// Calls `readable` on the thread that made the watch whenever a descriptor has something to
// read, as a QSocketNotifier does, but looks at the descriptor from a thread of its own. Every
// descriptor a thread's event loop watches is polled again each time that thread wakes, for
// any reason: an idle application's UI thread wakes for its timers, and each of a handful of
// quiet sockets made those wakes cost a tenth more. The watch's thread sleeps until the
// descriptor speaks.
//
// The descriptor is not looked at again until `readable` has returned, so the owner reads
// everything there is in it then, and a descriptor left readable calls again at once. The
// descriptor stays the owner's: the watch neither reads nor closes it. Destroying the watch
// stops its thread; a call already on its way is dropped.
class ReadableWatch final : public QObject {
    Q_OBJECT

public:
    ReadableWatch(int descriptor, std::function<void()> readable, QObject *parent = nullptr);
    ~ReadableWatch() override;
    ReadableWatch(const ReadableWatch &) = delete;
    ReadableWatch &operator=(const ReadableWatch &) = delete;

    // False when the thread could not be started, or after `stop`.
    bool isWatching() const { return m_thread.joinable(); }
    // Stops looking at the descriptor for good (a lost server never speaks again).
    void stop();

private:
    void watch(std::stop_token stopping);
    void deliver();
    void wake();

    int m_descriptor;
    std::function<void()> m_readable;
    // Tells the thread to look again (the owner has read) or to end.
    int m_control = -1;
    std::atomic<bool> m_rearm{false};
    std::jthread m_thread;
};

} // namespace kit
