#include "platform/dbus/LogindSleepInhibitors.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QPointer>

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

// The first argument of an answer, or nothing when the call failed or took too long.
std::optional<QVariant> firstArgument(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst();
}

// The screen saver's grant in its answer, or none.
std::unique_ptr<kit::SleepInhibitors::Inhibition> displayGrant(const QDBusConnection &bus, const QDBusMessage &reply)
{
    const std::optional<QVariant> cookie = firstArgument(reply);
    if (!cookie || cookie->metaType() != QMetaType::fromType<uint>())
        return nullptr;
    return std::make_unique<ScreenSaverInhibition>(bus, cookie->toUInt());
}

// logind's grant in its answer, or none.
std::unique_ptr<kit::SleepInhibitors::Inhibition> systemGrant(const QDBusMessage &reply)
{
    const std::optional<QVariant> descriptor = firstArgument(reply);
    if (!descriptor || !descriptor->canConvert<QDBusUnixFileDescriptor>())
        return nullptr;
    QDBusUnixFileDescriptor held = descriptor->value<QDBusUnixFileDescriptor>();
    if (!held.isValid())
        return nullptr;
    return std::make_unique<LogindInhibition>(std::move(held));
}

} // namespace

LogindSleepInhibitors::LogindSleepInhibitors(QDBusConnection sessionBus, QDBusConnection systemBus)
    : m_sessionBus(std::move(sessionBus)), m_systemBus(std::move(systemBus))
{
}

LogindSleepInhibitors::~LogindSleepInhibitors() = default;

void LogindSleepInhibitors::inhibit(kit::KeepAwakeMode mode, const QString &name, QObject *context, Answer answer)
{
    const bool system = mode == kit::KeepAwakeMode::system;
    QDBusMessage call = system ? QDBusMessage::createMethodCall(QString(logindService), QString(logindPath),
                                                                QString(logindInterface), u"Inhibit"_s)
                               : QDBusMessage::createMethodCall(QString(screenSaverService), QString(screenSaverPath),
                                                                QString(screenSaverInterface), u"Inhibit"_s);
    if (system)
        call << u"idle:sleep"_s << name << u"Keeping the computer awake"_s << u"block"_s;
    else
        call << name << u"Keeping the display awake"_s;
    const QDBusConnection bus = system ? m_systemBus : m_sessionBus;
    if (!bus.isConnected()) {
        answer(nullptr);
        return;
    }
    // The answer is awaited on the event loop, never by blocking: a service that does not answer
    // would otherwise hold the caller's thread for the whole timeout.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, answerMilliseconds), &m_calls);
    // Queued, so that the watcher can go at once with the answer it holds: logind's inhibitor
    // lasts while any copy of its descriptor is open, and the hold's must be the only one.
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, &m_calls,
        [watcher, system, bus, context = QPointer<QObject>(context), answer = std::move(answer)] {
            std::unique_ptr<Inhibition> granted;
            {
                const std::unique_ptr<QDBusPendingCallWatcher> done(watcher);
                const QDBusMessage reply = done->reply();
                granted = system ? systemGrant(reply) : displayGrant(bus, reply);
            }
            // A grant nobody waits for any more goes back as it goes out of scope.
            if (context)
                answer(std::move(granted));
        },
        Qt::QueuedConnection);
}

} // namespace platform
