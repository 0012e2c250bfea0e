#pragma once

#include "kit/foundation/NotificationCenter.h"

namespace platform {

// Notifications between processes as signals on the session bus: a name "a.b.c.member" is
// the signal `member` of the interface "a.b.c" at the object path /app/orlanthe/shared, with
// the object as its one string argument. Without a session bus nothing is sent and nothing
// is heard, and everything else goes on working.
class DBusNotificationCenter final : public kit::NotificationCenter {
public:
    static constexpr QLatin1StringView objectPath{"/app/orlanthe/shared"};

    void post(const QString &name, const QString &object) override;
    [[nodiscard]] Observation observe(const QString &name, Handler handler) override;
};

} // namespace platform
