/*
 * Follows the portal's setting from construction on and signals when the wish for reduced motion
 * changes.
 */
#include "platform/dbus/PortalReduceMotion.h"

namespace platform {

PortalReduceMotion::PortalReduceMotion(kit::Scheduler &scheduler, const QDBusConnection &bus, int replyTimeoutMs,
                                       QObject *parent)
    : QObject(parent), m_setting(scheduler, bus, settingsNamespace, key, replyTimeoutMs)
{
    // No answer leaves motion as it is: on until the portal says otherwise.
    m_setting.follow([this](const std::optional<QVariant> &value) {
        if (value)
            set(reducesMotion(*value));
    });
}

bool PortalReduceMotion::reducesMotion(const QVariant &value)
{
    const QVariant inner = PortalSetting::unwrapped(value);
    // The setting says whether motion is on, hence the negation. Without the type check, a number
    // 0 would also read as false and reduce motion.
    return inner.metaType() == QMetaType::fromType<bool>() && !inner.toBool();
}

void PortalReduceMotion::set(bool reduce)
{
    // A repeated value emits no signal.
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged(reduce);
}

} // namespace platform
