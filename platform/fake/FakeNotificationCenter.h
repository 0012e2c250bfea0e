#pragma once

#include "kit/foundation/NotificationCenter.h"

#include <QList>
#include <QObject>

#include <map>
#include <memory>

namespace platform {

// Notifications within one process, delivered the way the session bus delivers them: later,
// on the main thread, to every observer of the name (the poster's own included). Records
// every post for tests.
class FakeNotificationCenter final : public kit::NotificationCenter {
public:
    struct Posted {
        QString name;
        std::optional<QString> object;
        friend bool operator==(const Posted &, const Posted &) = default;
    };

    FakeNotificationCenter();
    ~FakeNotificationCenter() override;

    void post(const QString &name, const QString &object) override;
    [[nodiscard]] Observation observe(const QString &name, Handler handler) override;

    // A notification as another process may send it: with no object, or one that is not text.
    void postWithoutObject(const QString &name);

    // Delivers every notification posted so far.
    void deliverPending();

    const QList<Posted> &posted() const { return m_posted; }
    void clearPosted() { m_posted.clear(); }

private:
    struct Observers {
        int nextId = 0;
        std::map<int, std::pair<QString, Handler>> byId;
    };

    void send(const QString &name, const std::optional<QString> &object);

    QObject m_context;
    std::shared_ptr<Observers> m_observers;
    QList<Posted> m_posted;
};

} // namespace platform
