#pragma once

#include "kit/concurrency/ReadableWatch.h"

#include <QObject>

#include <functional>
#include <memory>

namespace app {

// Turns SIGTERM, SIGINT, SIGHUP and SIGQUIT into a call on the main thread, so a logout, Ctrl+C,
// a closed terminal or Ctrl+\ quits through the event loop and every pending save is written
// first. A signal handler may do almost nothing, so it only writes a byte into a pipe, watched
// from a thread of its own. One per process; the former handlers come back when it is destroyed.
class QuitOnSignal final : public QObject {
    Q_OBJECT

public:
    explicit QuitOnSignal(std::function<void()> quit, QObject *parent = nullptr);
    ~QuitOnSignal() override;
    QuitOnSignal(const QuitOnSignal &) = delete;
    QuitOnSignal &operator=(const QuitOnSignal &) = delete;

    bool isInstalled() const { return m_installed; }

private:
    void readSignal();

    std::function<void()> m_quit;
    std::unique_ptr<kit::ReadableWatch> m_watch;
    bool m_installed = false;
};

} // namespace app
