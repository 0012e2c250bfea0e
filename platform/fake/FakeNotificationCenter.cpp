#include "platform/fake/FakeNotificationCenter.h"

#include <QCoreApplication>

namespace platform {

FakeNotificationCenter::FakeNotificationCenter() : m_observers(std::make_shared<Observers>()) {}

FakeNotificationCenter::~FakeNotificationCenter() = default;

void FakeNotificationCenter::post(const QString &name, const QString &object)
{
    send(name, object);
}

void FakeNotificationCenter::postWithoutObject(const QString &name)
{
    send(name, std::nullopt);
}

void FakeNotificationCenter::send(const QString &name, const std::optional<QString> &object)
{
    m_posted.append(Posted{name, object});
    std::weak_ptr<Observers> weak = m_observers;
    QMetaObject::invokeMethod(
        &m_context,
        [weak, name, object] {
            // Observers added or removed before delivery count as they stand at delivery.
            const auto observers = weak.lock();
            if (!observers)
                return;
            QList<int> ids;
            for (const auto &[id, entry] : observers->byId) {
                if (entry.first == name)
                    ids.append(id);
            }
            for (const int id : ids) {
                const auto found = observers->byId.find(id);
                if (found == observers->byId.end())
                    continue;
                const Handler handler = found->second.second;
                handler(object);
            }
        },
        Qt::QueuedConnection);
}

kit::NotificationCenter::Observation FakeNotificationCenter::observe(const QString &name, Handler handler)
{
    const int id = m_observers->nextId++;
    m_observers->byId.emplace(id, std::make_pair(name, std::move(handler)));
    std::weak_ptr<Observers> weak = m_observers;
    return Observation([weak, id] {
        if (const auto observers = weak.lock())
            observers->byId.erase(id);
    });
}

void FakeNotificationCenter::deliverPending()
{
    QCoreApplication::sendPostedEvents(&m_context, QEvent::MetaCall);
}

} // namespace platform
