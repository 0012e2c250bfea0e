#pragma once

#include "kit/foundation/NotificationCenter.h"

#include <QList>

#include <functional>
#include <map>
#include <memory>

namespace kit {

// The handlers of one kind of event, each kept until its observation ends. Handlers added or
// removed while the list is being told count from the next time on.
template <typename... Args>
class ObserverList {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] NotificationCenter::Observation add(Handler handler)
    {
        const int id = m_entries->nextId++;
        m_entries->byId.emplace(id, std::move(handler));
        return NotificationCenter::Observation([weak = std::weak_ptr(m_entries), id] {
            if (const auto entries = weak.lock())
                entries->byId.erase(id);
        });
    }

    void notify(const Args &...arguments) const
    {
        QList<Handler> handlers;
        for (const auto &entry : m_entries->byId)
            handlers.append(entry.second);
        for (const Handler &handler : handlers)
            handler(arguments...);
    }

    int size() const { return static_cast<int>(m_entries->byId.size()); }

private:
    struct Entries {
        int nextId = 0;
        std::map<int, Handler> byId;
    };
    std::shared_ptr<Entries> m_entries = std::make_shared<Entries>();
};

} // namespace kit
