// A Secret Service that is slow or silent, for the key store's tests on a private session bus.
//   fake_secret_service never          owns the name and answers no call at all
//   fake_secret_service late <ms> <n>  answers the first <n> calls <ms> late and the rest at once,
//                                      always as an empty keyring: nothing found, nothing stored
// Prints the member of every call it receives, one a line, so a test can see what was asked.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTimer>

#include <cstdio>

namespace {

class FakeSecretService : public QDBusVirtualObject {
public:
    FakeSecretService(bool answers, int delayMs, int lateCalls)
        : m_answers(answers), m_delayMs(delayMs), m_lateCalls(lateCalls)
    {
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        std::printf("%s\n", qPrintable(message.member()));
        std::fflush(stdout);
        if (!m_answers)
            return true; // taken, and never answered
        const QDBusMessage reply = answer(message);
        const int delay = m_lateCalls-- > 0 ? m_delayMs : 0;
        QTimer::singleShot(delay, this, [reply, connection] { QDBusConnection(connection).send(reply); });
        return true;
    }

private:
    // An empty, unlocked keyring: no properties, no items; storing is refused.
    static QDBusMessage answer(const QDBusMessage &call)
    {
        const QString member = call.member();
        if (member == u"GetAll")
            return call.createReply(QVariant::fromValue(QVariantMap{}));
        if (member == u"SearchItems")
            return call.createReply(
                {QVariant::fromValue(QList<QDBusObjectPath>{}), QVariant::fromValue(QList<QDBusObjectPath>{})});
        // Only the plain transfer: the key exchange of the encrypted ones is more than a fake needs,
        // and refusing it is what makes a client fall back to plain.
        if (member == u"OpenSession" && call.arguments().value(0).toString() == u"plain")
            return call.createReply({QVariant::fromValue(QDBusVariant(QString())),
                                     QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/session/1")))});
        return call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"), member);
    }

    bool m_answers;
    int m_delayMs;
    int m_lateCalls;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool silent = arguments.size() == 2 && arguments.at(1) == u"never";
    const bool late = arguments.size() == 4 && arguments.at(1) == u"late";
    if (!silent && !late)
        return 2;
    FakeSecretService service(late, late ? arguments.at(2).toInt() : 0, late ? arguments.at(3).toInt() : 0);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(QStringLiteral("/"), &service, QDBusConnection::SubPath)
        || !bus.registerService(QStringLiteral("org.freedesktop.secrets")))
        return 1;
    return QCoreApplication::exec();
}
