// A Secret Service that is slow, silent or locked, for the key store's tests on a private session
// bus.
//   fake_secret_service never          owns the name and answers no call at all
//   fake_secret_service late <ms> <n>  answers the first <n> calls <ms> late and the rest at once,
//                                      always as an empty keyring: nothing found, nothing stored
//   fake_secret_service locked <service> <account> <secret>
//                                      holds one item as QtKeychain stores a key (attributes
//                                      "server", "user", "type" base64; <secret> is its stored
//                                      text) in a locked collection; an unlock prompt stays open
//                                      until the test says what happened, by calling on
//                                      /app/orlanthe/fake (interface app.orlanthe.FakeKeyring):
//                                        UnlockElsewhere  the item is unlocked by another program;
//                                                         the open prompts stay open
//                                        DismissPrompt    the open prompts and every later one are
//                                                         dismissed, as by a user who cancels
// Prints the member of every call it receives, one a line, so a test can see what was asked.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using StringMap = QMap<QString, QString>;

// One secret as the Secret Service hands it out: (oayays).
struct Secret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

QDBusArgument &operator<<(QDBusArgument &argument, const Secret &secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Secret &secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(Secret)

namespace {

using Secrets = QMap<QDBusObjectPath, Secret>;

const QString itemPath = QStringLiteral("/org/freedesktop/secrets/collection/login/1");
const QString sessionPath = QStringLiteral("/org/freedesktop/secrets/session/1");

// The one item of the locked mode.
struct LockedItem {
    StringMap attributes;
    QByteArray secret;
    bool locked = true;
    bool dismissing = false;
    QStringList openPrompts;
};

class FakeSecretService : public QDBusVirtualObject {
public:
    FakeSecretService(bool answers, int delayMs, int lateCalls, std::optional<LockedItem> item)
        : m_answers(answers), m_delayMs(delayMs), m_lateCalls(lateCalls), m_item(std::move(item))
    {
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        std::printf("%s\n", qPrintable(message.member()));
        std::fflush(stdout);
        if (!m_answers)
            return true; // taken, and never answered
        QDBusConnection bus(connection);
        const QDBusMessage reply = m_item ? lockedAnswer(message) : answer(message);
        const int delay = m_lateCalls-- > 0 ? m_delayMs : 0;
        QTimer::singleShot(delay, this, [reply, bus]() mutable { bus.send(reply); });
        if (m_item && m_item->dismissing)
            dismissOpenPrompts(bus);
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
                                     QVariant::fromValue(QDBusObjectPath(sessionPath))});
        return call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"), member);
    }

    // The keyring with the one item, locked until the test unlocks it.
    QDBusMessage lockedAnswer(const QDBusMessage &call)
    {
        LockedItem &item = *m_item;
        const QString member = call.member();
        const QList<QDBusObjectPath> items{QDBusObjectPath(itemPath)};
        if (call.path() == u"/app/orlanthe/fake") {
            if (member == u"UnlockElsewhere")
                item.locked = false;
            else if (member == u"DismissPrompt")
                item.dismissing = true;
            return call.createReply();
        }
        if (member == u"SearchItems") {
            const auto wanted = qdbus_cast<StringMap>(call.arguments().value(0));
            bool matches = true;
            for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
                matches = matches && item.attributes.value(it.key()) == it.value();
            const QList<QDBusObjectPath> none;
            return call.createReply({QVariant::fromValue(matches && !item.locked ? items : none),
                                     QVariant::fromValue(matches && item.locked ? items : none)});
        }
        if (member == u"Unlock") {
            if (!item.locked)
                return call.createReply({QVariant::fromValue(items), QVariant::fromValue(QDBusObjectPath(u"/"_s))});
            const QString prompt = QStringLiteral("/org/freedesktop/secrets/prompt/%1").arg(++m_prompts);
            return call.createReply({QVariant::fromValue(QList<QDBusObjectPath>{}),
                                     QVariant::fromValue(QDBusObjectPath(prompt))});
        }
        if (member == u"Prompt") {
            item.openPrompts << call.path();
            return call.createReply();
        }
        if (member == u"GetSecrets") {
            Secrets secrets;
            if (!item.locked && qdbus_cast<QList<QDBusObjectPath>>(call.arguments().value(0)).contains(items.at(0)))
                secrets.insert(items.at(0), {QDBusObjectPath(sessionPath), {}, item.secret, u"text/plain"_s});
            return call.createReply(QVariant::fromValue(secrets));
        }
        if (member == u"Get" && call.path() == itemPath)
            return call.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(item.attributes))));
        if (member == u"Close")
            return call.createReply();
        return answer(call);
    }

    // A dismissed prompt says so through its Completed signal.
    void dismissOpenPrompts(QDBusConnection &bus)
    {
        for (const QString &prompt : std::as_const(m_item->openPrompts)) {
            QDBusMessage completed = QDBusMessage::createSignal(prompt, u"org.freedesktop.Secret.Prompt"_s,
                                                                u"Completed"_s);
            // An unlock prompt's result is the list of what it unlocked, empty when dismissed.
            completed << true << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QList<QDBusObjectPath>{})));
            QTimer::singleShot(0, this, [completed, bus]() mutable { bus.send(completed); });
        }
        m_item->openPrompts.clear();
    }

    bool m_answers;
    int m_delayMs;
    int m_lateCalls;
    std::optional<LockedItem> m_item;
    int m_prompts = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<StringMap>();
    qDBusRegisterMetaType<Secret>();
    qDBusRegisterMetaType<Secrets>();
    const QStringList arguments = app.arguments();
    const bool silent = arguments.size() == 2 && arguments.at(1) == u"never";
    const bool late = arguments.size() == 4 && arguments.at(1) == u"late";
    const bool locked = arguments.size() == 5 && arguments.at(1) == u"locked";
    if (!silent && !late && !locked)
        return 2;
    std::optional<LockedItem> item;
    if (locked)
        item = LockedItem{{{u"server"_s, arguments.at(2)},
                           {u"user"_s, arguments.at(3)},
                           {u"type"_s, u"base64"_s},
                           {u"xdg:schema"_s, u"org.qt.keychain"_s}},
                          arguments.at(4).toLatin1()};
    FakeSecretService service(!silent, late ? arguments.at(2).toInt() : 0, late ? arguments.at(3).toInt() : 0,
                              std::move(item));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(QStringLiteral("/"), &service, QDBusConnection::SubPath)
        || !bus.registerService(QStringLiteral("org.freedesktop.secrets")))
        return 1;
    return QCoreApplication::exec();
}
