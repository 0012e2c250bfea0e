#include "core/records/store/VaviStore.h"
#include "platform/keyring/LoginKeychainKeyStore.h"
#include "tests/support/CaseName.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QUuid>

#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using platform::LoginKeychainKeyStore;

namespace {

struct ProcessResult {
    int exitCode = -1;
    QString output;
    QString errors; // shown when a check fails: a sanitizer's report or a helper's complaint
};

ProcessResult run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment =
                                                                     QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError())};
}

ProcessResult probe(const QStringList &arguments)
{
    return run(testenv::helperPath(u"keychain_probe"_s), arguments);
}

// A service name of this test run only, so runs never see each other's items.
QString uniqueService()
{
    return u"app.orlanthe.vavi.test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".history"_s;
}

// What the key store loads; an error fails the test.
std::optional<QByteArray> loaded(LoginKeychainKeyStore &keys)
{
    const auto key = keys.load();
    EXPECT_TRUE(key.has_value()) << (key ? 0 : key.error().status);
    return key ? *key : std::nullopt;
}

TEST(LoginKeychainKeyStore, EveryKeyringOutcomeHasItsOwnStatus)
{
    const QKeychain::Error outcomes[] = {QKeychain::NoError,          QKeychain::EntryNotFound,
                                         QKeychain::CouldNotDeleteEntry, QKeychain::AccessDeniedByUser,
                                         QKeychain::AccessDenied,     QKeychain::NoBackendAvailable,
                                         QKeychain::NotImplemented,   QKeychain::OtherError};
    QSet<qint32> statuses{LoginKeychainKeyStore::timeoutStatus};
    for (const QKeychain::Error outcome : outcomes)
        statuses.insert(LoginKeychainKeyStore::statusForKeychainError(outcome));
    EXPECT_EQ(statuses.size(), 9);
    EXPECT_EQ(LoginKeychainKeyStore::statusForKeychainError(QKeychain::NoError), 0);
    EXPECT_EQ(LoginKeychainKeyStore::statusForKeychainError(QKeychain::EntryNotFound), -25300);
    EXPECT_EQ(LoginKeychainKeyStore::statusForKeychainError(99),
              LoginKeychainKeyStore::statusForKeychainError(QKeychain::OtherError));
    EXPECT_EQ(LoginKeychainKeyStore::applicationService(), u"app.orlanthe.vavi.history"_s);
    EXPECT_EQ(LoginKeychainKeyStore::applicationAccount(), u"history-key"_s);
}

// No keyring to ask is not the same as no key: it must never lead to a new key.
TEST(LoginKeychainKeyStore, NoSessionBusIsAnErrorNotAMissingKey)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/bus"_s);
    const ProcessResult result = run(testenv::helperPath(u"keychain_probe"_s), {u"load"_s, uniqueService(), u"history-key"_s},
                           environment);
    EXPECT_EQ(result.exitCode, 1);
    ASSERT_TRUE(result.output.startsWith(u"error "_s)) << result.output.toStdString();
    const qint32 status = result.output.mid(6).toInt();
    EXPECT_NE(status, 0);
    EXPECT_NE(status, LoginKeychainKeyStore::itemNotFoundStatus);
}

TEST(LoginKeychainDBus, AKeySavedByOneProcessIsLoadedByAnotherAndDeleted)
{
    const QString service = uniqueService();
    const QString account = u"history-key"_s;
    LoginKeychainKeyStore keys(service, account);
    EXPECT_EQ(keys.service(), service);
    ASSERT_EQ(loaded(keys), std::nullopt) << "nothing stored yet";
    EXPECT_TRUE(keys.deleteKey().has_value()) << "deleting nothing succeeds";

    const QByteArray first(32, '\x07');
    ASSERT_EQ(probe({u"save"_s, service, account, QString::fromLatin1(first.toHex())}).output, u"ok"_s);
    EXPECT_EQ(probe({u"load"_s, service, account}).output, u"key "_s + QString::fromLatin1(first.toHex()));
    EXPECT_EQ(loaded(keys), first);

    // Saving again replaces the value of the one item.
    const QByteArray second(32, '\x42');
    ASSERT_TRUE(keys.save(second).has_value());
    EXPECT_EQ(probe({u"load"_s, service, account}).output, u"key "_s + QString::fromLatin1(second.toHex()));
    // QtKeychain names the item's attributes "server" (the service) and "user" (the account).
    const QStringList search{u"search"_s, u"--all"_s, u"server"_s, service, u"user"_s, account};
    const ProcessResult found = run(u"secret-tool"_s, search);
    // secret-tool prints one "[/path]" header per item found.
    EXPECT_EQ(found.output.count(u"[/"_s), 1) << found.output.toStdString();

    ASSERT_TRUE(keys.deleteKey().has_value());
    EXPECT_EQ(probe({u"load"_s, service, account}).output, u"none"_s);
    EXPECT_EQ(run(u"secret-tool"_s, search).output.count(u"[/"_s), 0);
}

// An empty secret is a stored value of the wrong length: the store replaces it with a new key
// instead of failing with a keyring error on every start.
TEST(LoginKeychainDBus, AnEmptySecretIsNoUsableKeyAndIsReplaced)
{
    const QString service = uniqueService();
    const QString account = u"history-key"_s;
    QProcess store;
    // Planted as QtKeychain's own item, so that saving a key updates it rather than adding another.
    store.start(u"secret-tool"_s, {u"store"_s, u"--label=empty"_s, u"xdg:schema"_s, u"org.qt.keychain"_s, u"server"_s,
                                   service, u"user"_s, account, u"type"_s, u"base64"_s});
    ASSERT_TRUE(store.waitForStarted(10000));
    store.closeWriteChannel(); // an empty secret
    ASSERT_TRUE(store.waitForFinished(30000));
    ASSERT_EQ(store.exitCode(), 0);

    auto keys = std::make_shared<LoginKeychainKeyStore>(service, account);
    const auto stored = keys->load();
    ASSERT_TRUE(stored.has_value()) << stored.error().status;
    EXPECT_EQ(*stored, std::optional<QByteArray>(QByteArray())) << "the empty value as it is stored";

    VaviStore vavi(testenv::freshFolder(u"empty-secret"_s), keys);
    const auto key = vavi.key();
    ASSERT_TRUE(key.has_value()) << key.error().status;
    EXPECT_EQ(probe({u"load"_s, service, account}).output, u"key "_s + QString::fromLatin1(key->toBytes().toHex()));
    EXPECT_TRUE(keys->deleteKey().has_value());
}

TEST(LoginKeychainDBus, ALockedKeyringIsAnErrorNotAMissingKey)
{
    const QString script = QStringLiteral(PELLMAR_TEST_DATA) + u"/records/locked-keyring.sh"_s;
    const ProcessResult result = run(u"dbus-run-session"_s, {u"--"_s, script, testenv::helperPath(u"keychain_probe"_s),
                                                   uniqueService(), u"history-key"_s});
    EXPECT_EQ(result.output.split(u'\n'), (QStringList{u"ok"_s, u"error -25293"_s})) << result.errors.toStdString();
}

// A keyring that is slow or silent, on a private bus of its own (the fake Secret Service of
// tests/helpers). Whatever it does, the store answers within its time limit, and an answer it
// gave up on never leads to a key: no item is ever created.
struct SlowKeyringCase {
    const char *name;
    QStringList fake;    // the fake's arguments
    int timeoutMs;       // the key store's time limit
    QStringList actions; // one probe run each, in order
    QStringList answers; // what the probe runs print
};

class SlowKeyringDBus : public testing::TestWithParam<SlowKeyringCase> {};

TEST_P(SlowKeyringDBus, AnswersInTimeAndNeverMakesUpAKey)
{
    const SlowKeyringCase &c = GetParam();
    const QString script = QStringLiteral(PELLMAR_TEST_DATA) + u"/records/fake-keyring.sh"_s;
    QStringList arguments{u"--"_s,
                          script,
                          testenv::helperPath(u"keychain_probe"_s),
                          uniqueService(),
                          u"history-key"_s,
                          QString::number(c.timeoutMs),
                          testenv::helperPath(u"fake_secret_service"_s)};
    arguments << c.fake << u"--"_s << c.actions;
    QElapsedTimer clock;
    clock.start();
    const ProcessResult result = run(u"dbus-run-session"_s, arguments);
    // Far below the 25 s after which the bus itself would give up on the call: the store gave up.
    EXPECT_LT(clock.elapsed(), 20000);
    const QStringList lines = result.output.split(u'\n');
    const qsizetype split = lines.indexOf(u"calls:"_s);
    ASSERT_GE(split, 0) << result.output.toStdString();
    EXPECT_EQ(lines.mid(0, split), c.answers) << result.errors.toStdString();
    const QStringList calls = lines.mid(split + 1);
    EXPECT_TRUE(calls.contains(u"SearchItems"_s) || calls.contains(u"GetAll"_s)) << "the fake was asked";
    EXPECT_FALSE(calls.contains(u"CreateItem"_s)) << "no key was stored";
}

const QString timedOut = u"error "_s + QString::number(LoginKeychainKeyStore::timeoutStatus);

INSTANTIATE_TEST_SUITE_P(
    Keyrings, SlowKeyringDBus,
    testing::Values(
        // Every question goes unanswered: each is a keychain error at the time limit.
        SlowKeyringCase{"NeverAnswers", {u"never"_s}, 1000, {u"load"_s, u"storekey"_s}, {timedOut, timedOut}},
        // Every answer is late but within the limit: it is taken as given.
        SlowKeyringCase{"LateWithinTheLimit", {u"late"_s, u"300"_s, u"1000"_s}, 8000, {u"load"_s}, {u"none"_s}},
        // The first answer comes after the store gave up: that ask fails and makes no key, though
        // the answer was "nothing stored"; the next ask is answered at once and taken.
        SlowKeyringCase{"FirstAnswerAfterTheLimit", {u"late"_s, u"3000"_s, u"1"_s}, 1000,
                        {u"storekey"_s, u"load"_s}, {timedOut, u"none"_s}}), testenv::caseName);


// The keyring's unlock prompt stays open, on a private bus with the fake Secret Service of
// tests/helpers holding the key in a locked collection. One process retries its loads while the
// test acts on the keyring between them: retries share the one read that waits on the prompt
// instead of stacking more behind it, and a key unlocked by other means is read at once.
// The key the fake holds, and what a load answers while the prompt is open.
const QByteArray storedKey(32, '\x5a');
const QString promptOpen = u"error "_s + QString::number(LoginKeychainKeyStore::timeoutStatus);
// A dismissed prompt leaves the item locked: a keychain error, never "not found".
const QString stillLocked =
    u"error "_s + QString::number(LoginKeychainKeyStore::statusForKeychainError(QKeychain::AccessDenied));

struct OpenPromptCase {
    const char *name;
    QStringList steps;   // "load" is the next load of the process; another word is called on the fake
    QStringList answers; // what the loads answer, in order
    int mostPrompts;     // how many prompts the fake may have been asked to show
};

class OpenPromptDBus : public testing::TestWithParam<OpenPromptCase> {};

TEST_P(OpenPromptDBus, RetriesShareOnePromptAndReadAKeyUnlockedElsewhere)
{
    const OpenPromptCase &c = GetParam();
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    const QString service = uniqueService();
    const QString account = u"history-key"_s;

    QProcess fake;
    fake.setProcessEnvironment(bus.environment());
    fake.start(testenv::helperPath(u"fake_secret_service"_s),
               {u"locked"_s, service, account, QString::fromLatin1(storedKey.toBase64())});
    ASSERT_TRUE(bus.waitForName(u"org.freedesktop.secrets"_s));
    QDBusConnection control = QDBusConnection::connectToBus(bus.address(), u"open-prompt-control"_s);
    ASSERT_TRUE(control.isConnected());

    QProcess probe;
    probe.setProcessEnvironment(bus.environment());
    probe.start(testenv::helperPath(u"keychain_probe"_s), {u"--timeout-ms"_s, u"2000"_s, u"lines"_s, service, account});
    ASSERT_TRUE(probe.waitForStarted(30000));
    QStringList answers;
    for (const QString &step : c.steps) {
        if (step != u"load") {
            const QDBusMessage reply = control.call(QDBusMessage::createMethodCall(
                u"org.freedesktop.secrets"_s, u"/app/orlanthe/fake"_s, u"app.orlanthe.FakeKeyring"_s, step));
            ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
            continue;
        }
        probe.write("load\n");
        while (!probe.canReadLine())
            ASSERT_TRUE(probe.waitForReadyRead(30000)) << "the probe gave no answer";
        answers << QString::fromUtf8(probe.readLine()).trimmed();
    }
    EXPECT_EQ(answers, c.answers);
    probe.closeWriteChannel();
    EXPECT_TRUE(probe.waitForFinished(30000));

    QDBusConnection::disconnectFromBus(u"open-prompt-control"_s);
    fake.terminate();
    ASSERT_TRUE(fake.waitForFinished(30000));
    const QStringList calls = QString::fromUtf8(fake.readAllStandardOutput()).split(u'\n');
    EXPECT_GE(calls.count(u"Prompt"_s), 1) << "the first load asked for the unlock prompt";
    EXPECT_LE(calls.count(u"Prompt"_s), c.mostPrompts);
}

INSTANTIATE_TEST_SUITE_P(
    Keyrings, OpenPromptDBus,
    testing::Values(
        // Another program unlocks the collection while the prompt is open: the next retry has the
        // key, and no second prompt was ever asked for.
        OpenPromptCase{"UnlockedElsewhere",
                       {u"load"_s, u"load"_s, u"UnlockElsewhere"_s, u"load"_s},
                       {promptOpen, promptOpen, u"key "_s + QString::fromLatin1(storedKey.toHex())},
                       1},
        // The user dismisses the prompt: the retries made while it was open leave no prompts behind
        // it, so the load after it asks for one more at the most.
        OpenPromptCase{"Dismissed",
                       {u"load"_s, u"load"_s, u"load"_s, u"DismissPrompt"_s, u"load"_s},
                       {promptOpen, promptOpen, promptOpen, stillLocked},
                       2}),
    testenv::caseName);

// A gnome-keyring daemon on a private bus, over keyring files of the test's own and unlocked with
// their password as scripts/with-keyring unlocks the tests' keyring. It can be killed and
// started again over the same files, as the bus starts a new one after the old one died.
class RestartableKeyring {
public:
    explicit RestartableKeyring(const PrivateSessionBus &bus) : m_bus(bus), m_environment(bus.environment())
    {
        const QString home = testenv::freshFolder(u"keyring-home"_s);
        m_environment.insert(u"XDG_DATA_HOME"_s, home + u"/data"_s);
        m_environment.insert(u"XDG_RUNTIME_DIR"_s, home + u"/runtime"_s);
        QDir().mkpath(home + u"/data"_s);
        QDir().mkpath(home + u"/runtime"_s);
        QFile::setPermissions(home + u"/runtime"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~RestartableKeyring() { testenv::endProcess(m_daemon); }

    // The environment of a program that uses this keyring.
    const QProcessEnvironment &environment() const { return m_environment; }

    bool start()
    {
        m_daemon.setProcessEnvironment(m_environment);
        m_daemon.start(u"gnome-keyring-daemon"_s, {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
        if (!m_daemon.waitForStarted(10000))
            return false;
        // The password on its input, written out now: nothing here runs an event loop that would.
        m_daemon.write("pellmar-test");
        m_daemon.waitForBytesWritten(10000);
        m_daemon.closeWriteChannel();
        return m_bus.waitForName(u"org.freedesktop.secrets"_s);
    }
    // Ends the daemon the hard way, leaving its files as they are.
    bool kill()
    {
        m_daemon.kill();
        return m_daemon.waitForFinished(10000);
    }

private:
    const PrivateSessionBus &m_bus;
    QProcessEnvironment m_environment;
    QProcess m_daemon;
};

// The keyring daemon is killed and a new one started over the same files while the process
// goes on. The key store of that process still reads the key, and writes it, through the new
// daemon: nothing of the old daemon's session is used again.
TEST(KeyringRestartDBus, AKeyringStartedAgainServesTheSameProcess)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    RestartableKeyring keyring(bus);
    ASSERT_TRUE(keyring.start());
    const QString service = uniqueService();

    QProcess probe;
    probe.setProcessEnvironment(keyring.environment());
    probe.start(testenv::helperPath(u"keychain_probe"_s),
                {u"--timeout-ms"_s, u"5000"_s, u"lines"_s, service, u"history-key"_s});
    ASSERT_TRUE(probe.waitForStarted(30000));
    const auto ask = [&probe](const QByteArray &line) -> QString {
        probe.write(line + '\n');
        while (!probe.canReadLine()) {
            if (!probe.waitForReadyRead(30000))
                return u"no answer"_s;
        }
        return QString::fromUtf8(probe.readLine()).trimmed();
    };

    // The first history makes its key and keeps it in the keyring.
    ASSERT_EQ(ask("load"), u"none"_s);
    const QString made = ask("storekey");
    ASSERT_TRUE(made.startsWith(u"key "_s)) << made.toStdString();

    ASSERT_TRUE(keyring.kill());
    ASSERT_TRUE(keyring.start());

    EXPECT_EQ(ask("load"), made) << "the retry after the restart reads the key";
    const QString replaced = QString::fromLatin1(QByteArray(32, '\x33').toHex());
    EXPECT_EQ(ask("save " + replaced.toLatin1()), u"ok"_s) << "a write goes to the new daemon";
    EXPECT_EQ(ask("load"), u"key "_s + replaced);
    probe.closeWriteChannel();
    EXPECT_TRUE(probe.waitForFinished(30000));
}

} // namespace
