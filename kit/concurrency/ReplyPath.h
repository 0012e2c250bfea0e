#pragma once

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <mutex>
#include <utility>

namespace kit {

// The way back from work on another thread to a context object, which may be gone by the time
// the work is done. The work keeps the path (a shared pointer); a call posted on it runs on the
// context's thread while the context lives, and is dropped once it has gone, so neither the
// context waits for the work nor the work for the context.
//
// The path posts to a small relay object, a child of the context made on the context's thread
// and shared by every path to that context. The relay tells the path when it goes, under the
// lock a posting thread holds, so a call is never posted to freed memory; a call posted while
// it lives is queued to it, and Qt drops that call with the relay should the context go before
// it runs. A relay goes with its context's children, after the context's own destructor has
// run, but calls are delivered only by the context's event loop, which does not run during
// that destructor: a call runs only while the whole context lives.
class ReplyPath {
public:
    // The path to `context`; call it on the context's thread.
    static std::shared_ptr<ReplyPath> to(QObject *context);

    // Runs `call()` on the context's thread unless the context has gone. Any thread.
    template <typename Call>
    void post(Call call) const
    {
        const std::lock_guard guard(m_link->lock);
        if (m_link->relay)
            QMetaObject::invokeMethod(m_link->relay, std::move(call), Qt::QueuedConnection);
    }

    struct Link {
        std::mutex lock;
        QObject *relay = nullptr;
    };
    explicit ReplyPath(std::shared_ptr<Link> link) : m_link(std::move(link)) {}

private:
    std::shared_ptr<Link> m_link;
};

} // namespace kit
