#include "platform/dbus/LogindSleepInhibitors.h"

#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The screen saver's cookie, given back when the hold ends. UnInhibit is sent without waiting:
// nothing depends on its answer.
class ScreenSaverInhibition final : public kit::SleepInhibitors::Inhibition {
public:
    ScreenSaverInhibition(QDBusConnection bus, uint cookie) : m_bus(std::move(bus)), m_cookie(cookie) {}
    ~ScreenSaverInhibition() override
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QString(LogindSleepInhibitors::screenSaverService), QString(LogindSleepInhibitors::screenSaverPath),
            QString(LogindSleepInhibitors::screenSaverInterface), u"UnInhibit"_s);
        message << m_cookie;
        m_bus.send(message);
    }

private:
    QDBusConnection m_bus;
    uint m_cookie;
};

// logind's inhibitor lasts while its descriptor is open; the last copy closes it.
class LogindInhibition final : public kit::SleepInhibitors::Inhibition {
public:
    explicit LogindInhibition(QDBusUnixFileDescriptor descriptor) : m_descriptor(std::move(descriptor)) {}

private:
    QDBusUnixFileDescriptor m_descriptor;
};

// The answer to a call, or nothing when the bus is gone, the call failed or took too long.
std::optional<QVariant> answer(QDBusConnection &bus, const QDBusMessage &call)
{
    if (!bus.isConnected())
        return std::nullopt;
    const QDBusMessage reply = bus.call(call, QDBus::Block, LogindSleepInhibitors::answerMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst();
}

} // namespace

LogindSleepInhibitors::LogindSleepInhibitors(QDBusConnection sessionBus, QDBusConnection systemBus)
    : m_sessionBus(std::move(sessionBus)), m_systemBus(std::move(systemBus))
{
}

std::unique_ptr<kit::SleepInhibitors::Inhibition> LogindSleepInhibitors::inhibit(kit::KeepAwakeMode mode,
                                                                                const QString &name)
{
    return mode == kit::KeepAwakeMode::system ? inhibitSystem(name) : inhibitDisplay(name);
}

std::unique_ptr<kit::SleepInhibitors::Inhibition> LogindSleepInhibitors::inhibitDisplay(const QString &name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString(screenSaverService), QString(screenSaverPath),
                                                       QString(screenSaverInterface), u"Inhibit"_s);
    call << name << u"Keeping the display awake"_s;
    const std::optional<QVariant> cookie = answer(m_sessionBus, call);
    if (!cookie || cookie->metaType() != QMetaType::fromType<uint>())
        return nullptr;
    return std::make_unique<ScreenSaverInhibition>(m_sessionBus, cookie->toUInt());
}

std::unique_ptr<kit::SleepInhibitors::Inhibition> LogindSleepInhibitors::inhibitSystem(const QString &name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString(logindService), QString(logindPath),
                                                       QString(logindInterface), u"Inhibit"_s);
    call << u"idle:sleep"_s << name << u"Keeping the computer awake"_s << u"block"_s;
    const std::optional<QVariant> descriptor = answer(m_systemBus, call);
    if (!descriptor || !descriptor->canConvert<QDBusUnixFileDescriptor>())
        return nullptr;
    QDBusUnixFileDescriptor held = descriptor->value<QDBusUnixFileDescriptor>();
    if (!held.isValid())
        return nullptr;
    return std::make_unique<LogindInhibition>(std::move(held));
}

} // namespace platform
