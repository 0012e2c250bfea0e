#include "kit/concurrency/ReplyPath.h"

#include <QString>
#include <QThread>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The one relay of a context: made with the first path to it and gone with it.
class Relay final : public QObject {
public:
    explicit Relay(QObject *context) : QObject(context), m_link(std::make_shared<ReplyPath::Link>())
    {
        setObjectName(name());
        m_link->relay = this;
    }
    ~Relay() override
    {
        // A thread posting now holds the lock, and its call is dropped with this object.
        const std::lock_guard guard(m_link->lock);
        m_link->relay = nullptr;
    }
    Relay(const Relay &) = delete;
    Relay &operator=(const Relay &) = delete;

    const std::shared_ptr<ReplyPath::Link> &link() const { return m_link; }
    static QString name() { return u"kit.ReplyPath.relay"_s; }

private:
    std::shared_ptr<ReplyPath::Link> m_link;
};

} // namespace

std::shared_ptr<ReplyPath> ReplyPath::to(QObject *context)
{
    Q_ASSERT(context);
    Q_ASSERT(context->thread() == QThread::currentThread());
    // A context keeps one relay however many paths lead to it, so asking often costs it
    // nothing more than the first time.
    auto *relay = dynamic_cast<Relay *>(context->findChild<QObject *>(Relay::name(), Qt::FindDirectChildrenOnly));
    if (!relay)
        relay = new Relay(context); // owned by the context, as its child
    return std::make_shared<ReplyPath>(relay->link());
}

} // namespace kit
