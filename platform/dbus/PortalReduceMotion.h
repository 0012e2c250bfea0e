#pragma once

#include "platform/dbus/PortalSetting.h"

#include <QDBusConnection>
#include <QObject>

namespace platform {

// Whether the desktop asks for less motion: the GNOME setting "enable-animations" of
// "org.gnome.desktop.interface" as the desktop portal offers it, read once and then followed
// through the portal's SettingChanged signal. Motion is reduced only when the portal answers
// the boolean false; without a portal, with another answer or no answer in time, views move.
class PortalReduceMotion final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
public:
    static constexpr QLatin1StringView service = PortalSetting::service;
    static constexpr QLatin1StringView path = PortalSetting::path;
    static constexpr QLatin1StringView interface = PortalSetting::interface;
    static constexpr QLatin1StringView settingsNamespace{"org.gnome.desktop.interface"};
    static constexpr QLatin1StringView key{"enable-animations"};
    static constexpr int defaultReplyTimeoutMs = 2000;

    // Starts reading at once; until the answer comes, motion is on.
    explicit PortalReduceMotion(kit::Scheduler &scheduler, const QDBusConnection &bus = QDBusConnection::sessionBus(),
                                int replyTimeoutMs = defaultReplyTimeoutMs, QObject *parent = nullptr);

    bool reduceMotion() const { return m_reduceMotion; }

    // Whether a portal value asks for less motion, through any depth of variants: only the
    // boolean false does.
    static bool reducesMotion(const QVariant &value);

Q_SIGNALS:
    void reduceMotionChanged(bool reduceMotion);

private:
    void set(bool reduce);

    PortalSetting m_setting;
    bool m_reduceMotion = false;
};

} // namespace platform
