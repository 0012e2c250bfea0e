#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

namespace app {

// One background thread with a serial queue, owned by the object whose slow work it does.
// Work posted runs in order on the thread; the destructor stops the thread and waits for the
// work in hand, and drops what has not started.
class BackgroundWorker {
public:
    // Background chores run below the UI's priority; work a user waits for may ask for more.
    explicit BackgroundWorker(const QString &name, QThread::Priority priority = QThread::LowPriority);
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker &) = delete;
    BackgroundWorker &operator=(const BackgroundWorker &) = delete;

    void post(std::function<void()> work);

private:
    QThread m_thread;
    std::unique_ptr<QObject> m_context; // lives on m_thread; deleted after it has stopped
};

} // namespace app
