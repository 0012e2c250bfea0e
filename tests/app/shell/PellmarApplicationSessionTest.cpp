#include "app/shell/SingleInstance.h"
#include "app/shell/VaviAppIdentity.h"
#include "tests/app/shell/SessionApplication.h"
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

TEST(PellmarApplicationSession, KeepsCopiesRunsOnceAndSavesOnTerm)
{
    const QString name = QString(app::VaviAppIdentity::defaultIdentifier);
    ASSERT_FALSE(owned(name));
    QProcess first;
    startApplication(first);
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return owned(name); }, 20000));
    // The name is taken first thing; what is on the clipboard when the engine starts is not a
    // new copy, so the copies begin once the start-up order has run.
    QTest::qWait(3000);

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

    const app::VaviAppIdentity identity;
    QProcess probe;
    probe.start(testenv::helperPath(u"history_probe"_s),
                {identity.storageFolder(), identity.keychainService(), QString(app::VaviAppIdentity::keychainAccount)});
    ASSERT_TRUE(probe.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()), u"three\ntwo\none\n"_s);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
}

} // namespace
