/*
 * Carries named notifications over the session bus as D-Bus signals. Posting and observing split
 * the name with the same function, so both sides arrive at the same interface and member. An
 * observer gets a receiver object whose slot is connected to that signal and calls the handler.
 * The returned Observation holds the function that disconnects the receiver and lets it go.
 */
#include "platform/dbus/DBusNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <memory>

namespace platform {

namespace {

struct SignalName {
    QString interface;
    QString member;
};

std::optional<SignalName> signalName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // The last dot needs text on both sides: "app.changed" has it at 3 and gives "app" and
    // "changed", while "app", ".changed" and "app." give nothing.
    if (dot <= 0 || dot == name.size() - 1)
        return std::nullopt;
    return SignalName{name.left(dot), name.mid(dot + 1)};
}

} // namespace

// Receives the signal on the thread that made it and hands the object to the handler.
class DBusNotificationReceiver : public QObject {
    Q_OBJECT
public:
    explicit DBusNotificationReceiver(kit::NotificationCenter::Handler handler) : m_handler(std::move(handler)) {}

public Q_SLOTS:
    void changed(const QDBusMessage &message)
    {
        const QList<QVariant> arguments = message.arguments();
        // A signal without exactly one string still reaches the handler, as a notification with no
        // object.
        if (arguments.size() == 1 && arguments.front().typeId() == QMetaType::QString)
            m_handler(arguments.front().toString());
        else
            m_handler(std::nullopt);
    }

private:
    kit::NotificationCenter::Handler m_handler;
};

void DBusNotificationCenter::post(const QString &name, const QString &object)
{
    const std::optional<SignalName> signal = signalName(name);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!signal || !bus.isConnected())
        return;
    QDBusMessage message = QDBusMessage::createSignal(QString(objectPath), signal->interface, signal->member);
    message << object;
    bus.send(message);
}

kit::NotificationCenter::Observation DBusNotificationCenter::observe(const QString &name, Handler handler)
{
    const std::optional<SignalName> signal = signalName(name);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!signal || !bus.isConnected())
        return {};
    auto receiver = std::make_shared<DBusNotificationReceiver>(std::move(handler));
    // The empty service name accepts the signal from any sender. The slot is found at run time by
    // its written signature, so renaming it compiles but makes the connection fail.
    if (!bus.connect(QString(), QString(objectPath), signal->interface, signal->member, receiver.get(),
                     SLOT(changed(QDBusMessage))))
        return {};
    // The lambda shares ownership of the receiver and keeps its own copy of the split name, since
    // disconnecting needs the same values as connecting.
    return Observation([receiver, signal = *signal]() mutable {
        QDBusConnection::sessionBus().disconnect(QString(), QString(objectPath), signal.interface, signal.member,
                                                 receiver.get(), SLOT(changed(QDBusMessage)));
        receiver.reset();
    });
}

} // namespace platform

#include "DBusNotificationCenter.moc"
