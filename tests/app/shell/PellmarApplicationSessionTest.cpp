#include "app/shell/SingleInstance.h"
#include "app/shell/VaviAppIdentity.h"
#include "tests/app/shell/SessionApplication.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using app::SingleInstance;
using namespace Qt::StringLiterals;
using namespace sessiontest;

// The application itself, started as a user would on a desktop with a session bus and an
// unlocked keyring: it keeps what other programs copy, saves it sealed when it is asked to end,
// and never runs twice.
namespace {

int reopens(const QString &name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(name, QString(SingleInstance::objectPath),
                                                      u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << QString(SingleInstance::interfaceName) << u"Reopens"_s;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toInt();
}

// The history as the application left it on disk, newest first, one copy a line.
QString savedHistory()
{
    const app::VaviAppIdentity identity;
    QProcess probe;
    probe.start(testenv::helperPath(u"history_probe"_s),
                {identity.storageFolder(), identity.keychainService(), QString(app::VaviAppIdentity::keychainAccount)});
    if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
        return u"<unreadable: "_s + QString::fromUtf8(probe.readAllStandardError()) + u">"_s;
    return QString::fromUtf8(probe.readAllStandardOutput());
}

// Starts the only instance and waits until it has run its start-up order. The name is taken
// first thing; what is on the clipboard when the engine starts is not a new copy, so copies
// count once the start-up has run.
bool startedAndSettled(QProcess &application)
{
    const QString name = QString(app::VaviAppIdentity::defaultIdentifier);
    if (owned(name))
        return false;
    startApplication(application);
    if (!application.waitForStarted() || !QTest::qWaitFor([&] { return owned(name); }, 20000))
        return false;
    QTest::qWait(3000);
    return true;
}

TEST(PellmarApplicationSession, KeepsCopiesRunsOnceAndSavesOnTerm)
{
    const QString name = QString(app::VaviAppIdentity::defaultIdentifier);
    QProcess first;
    ASSERT_TRUE(startedAndSettled(first));

    // Spaced past the poll, so each copy is seen on its own.
    for (const QString &text : {u"one"_s, u"two"_s, u"three"_s}) {
        copyWithXclip(text);
        QTest::qWait(1200);
    }

    QProcess second;
    startApplication(second);
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(reopens(name), 1);

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(owned(name));

    EXPECT_EQ(savedHistory(), u"three\ntwo\none\n"_s);
}

struct Ending {
    const char *name;
    int signal;
};

class PellmarApplicationEndingSession : public testing::TestWithParam<Ending> {};

// However the process is asked to end (the session, Ctrl+C, a closed terminal, Ctrl+\), a copy
// made just before, whose save was still pending, is on disk afterwards.
TEST_P(PellmarApplicationEndingSession, APendingSaveIsWrittenFirst)
{
    QProcess application;
    ASSERT_TRUE(startedAndSettled(application));

    const QString text = u"made just before "_s + QString::fromLatin1(GetParam().name);
    copyWithXclip(text);
    QTest::qWait(200);
    ::kill(static_cast<pid_t>(application.processId()), GetParam().signal);
    ASSERT_TRUE(application.waitForFinished(20000));
    EXPECT_EQ(application.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(application.exitCode(), 0);
    EXPECT_TRUE(savedHistory().startsWith(text + u"\n"_s)) << savedHistory().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, PellmarApplicationEndingSession,
                         testing::Values(Ending{"SIGTERM", SIGTERM}, Ending{"SIGINT", SIGINT},
                                         Ending{"SIGHUP", SIGHUP}, Ending{"SIGQUIT", SIGQUIT}),
                         testenv::caseName);

} // namespace
