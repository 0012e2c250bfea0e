#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>

#include <memory>
#include <utility>

namespace app {

// Where work running on another thread leaves its answer for a QObject that may be gone by
// then. The work keeps the box (a shared pointer); the owner closes it in its destructor. An
// answer posted while the box is open is queued to the owner's thread and, should the owner go
// before it runs, dropped with the owner's other queued calls; once closed, answers are dropped
// at once. So the owner never waits for the work, which may be stuck in a slow system call.
template <typename Owner>
class WorkerReplyBox {
public:
    explicit WorkerReplyBox(Owner *owner) : m_owner(owner) {}

    static std::shared_ptr<WorkerReplyBox> openFor(Owner *owner) { return std::make_shared<WorkerReplyBox>(owner); }

    // Called by the owner before it goes; answers after this are dropped.
    void close()
    {
        const QMutexLocker locker(&m_lock);
        m_owner = nullptr;
    }

    // Runs `answer(owner)` on the owner's thread unless the owner has gone. Any thread.
    template <typename Answer>
    void post(Answer answer)
    {
        const QMutexLocker locker(&m_lock);
        if (!m_owner)
            return;
        // The call is queued to the owner, so it runs only while the owner lives.
        Owner *owner = m_owner;
        QMetaObject::invokeMethod(
            owner, [owner, answer = std::move(answer)]() mutable { answer(*owner); }, Qt::QueuedConnection);
    }

private:
    QMutex m_lock; // the owner's destructor and posting threads meet here
    Owner *m_owner;
};

} // namespace app
