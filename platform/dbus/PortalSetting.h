#pragma once

#include "kit/concurrency/Scheduler.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>

#include <functional>
#include <optional>

namespace platform {

// One setting of the desktop portal's Settings interface: read once, then followed through the
// portal's SettingChanged signal. The handler hears the current value when the read answers
// and each change after it; a change heard while the read is under way is newer than its
// answer, so the answer is then dropped. Without a bus, or when the portal answers with an
// error or not in time, the handler hears no value (on a later turn, never from inside
// `follow`). Main thread only.
class PortalSetting final : public QObject {
    Q_OBJECT
public:
    static constexpr QLatin1StringView service{"org.freedesktop.portal.Desktop"};
    static constexpr QLatin1StringView path{"/org/freedesktop/portal/desktop"};
    static constexpr QLatin1StringView interface{"org.freedesktop.portal.Settings"};

    // The value with the variants the portal wraps it in taken off; none means no answer.
    using Handler = std::function<void(const std::optional<QVariant> &value)>;

    PortalSetting(kit::Scheduler &scheduler, const QDBusConnection &bus, QLatin1StringView settingsNamespace,
                  QLatin1StringView key, int replyTimeoutMs, QObject *parent = nullptr);
    ~PortalSetting() override;

    // Starts reading and following; call once.
    void follow(Handler handler);

    // `value` with up to a few levels of D-Bus variants taken off (Read answers a variant
    // holding a variant; SettingChanged carries one level), never an unbounded chain.
    static QVariant unwrapped(const QVariant &value);

private Q_SLOTS:
    void settingChanged(const QString &changedNamespace, const QString &changedKey, const QDBusVariant &value);

private:
    void tell(const std::optional<QVariant> &value);

    kit::Scheduler &m_scheduler;
    QDBusConnection m_bus;
    QLatin1StringView m_namespace;
    QLatin1StringView m_key;
    int m_replyTimeoutMs;
    Handler m_handler;
    bool m_following = false;
    bool m_heardChange = false;
};

} // namespace platform
