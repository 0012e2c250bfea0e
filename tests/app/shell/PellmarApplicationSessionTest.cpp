#include "app/shell/VaviAppIdentity.h"
#include "core/capture/engine/EngineTimes.h"
#include "tests/app/shell/SessionApplication.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <utility>

using namespace Qt::StringLiterals;
using namespace sessiontest;

// The application itself, started as a user would on a desktop with a session bus and an
// unlocked keyring: it keeps what other programs copy, saves it sealed when it is asked to end,
// and never runs twice.
namespace {

TEST(PellmarApplicationSession, KeepsCopiesRunsOnceAndSavesOnTerm)
{
    const QString name = QString(app::VaviAppIdentity::defaultIdentifier);
    QProcess first;
    const std::optional<QString> probe = startedAndSettled(first);
    ASSERT_TRUE(probe);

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
    EXPECT_EQ(reopens(), 1);

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(owned(name));

    EXPECT_EQ(savedHistory(), u"three\ntwo\none\n"_s + *probe + u"\n"_s);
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

// A session that has no keyring yet, whose Secret Service is started by D-Bus activation: the
// application's first key makes gnome-keyring ask for the password of a new keyring, in a prompt
// that nobody answers. Asked to end then, the application waits for its key no longer than the
// flush's patience, well short of the key store's own limit, and writes nothing: a history
// cannot be sealed without its key, and none is written in the clear.
TEST(PellmarApplicationSession, QuitsWithinTheFlushsPatienceWhileTheKeyringPrompts)
{
    // The bus, the keyring it starts and the application see folders of their own, with no
    // keyring in them.
    const QString home = testenv::freshFolder(u"activated-keyring"_s);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    const std::pair<QString, QString> folders[] = {{u"XDG_DATA_HOME"_s, u"/data"_s},
                                                   {u"XDG_CONFIG_HOME"_s, u"/config"_s},
                                                   {u"XDG_CACHE_HOME"_s, u"/cache"_s},
                                                   {u"XDG_RUNTIME_DIR"_s, u"/runtime"_s}};
    for (const auto &[variable, folder] : folders) {
        ASSERT_TRUE(QDir().mkpath(home + folder));
        QFile::setPermissions(home + folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(variable, home + folder);
    }
    environment.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
    QProcess session;
    session.setProcessEnvironment(environment);
    session.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    session.start(u"dbus-run-session"_s, {u"--"_s, QStringLiteral(PELLMAR_TEST_DATA) + u"/shell/activated-keyring-quit.sh"_s,
                                          applicationPath()});
    ASSERT_TRUE(session.waitForFinished(120000));
    const QString line = QString::fromUtf8(session.readAllStandardOutput()).trimmed().split(u'\n').constLast();
    static const QRegularExpression figures(u"^prompt=(\\w+) gone_ms=(\\d+) exit=(\\d+) history=(\\w+)$"_s);
    const QRegularExpressionMatch match = figures.match(line);
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();
    EXPECT_EQ(match.captured(1), u"yes"_s) << "the keyring showed its prompt";
    EXPECT_LT(match.captured(2).toDouble(), (vavi::EngineTimes::flushPatience + 3) * 1000)
        << "the key store itself gives up after 10 s";
    EXPECT_EQ(match.captured(3), u"0"_s);
    EXPECT_EQ(match.captured(4), u"no"_s);
}

// A virtual X server of the test's own, which the test may take away. Xvfb picks a free display
// and names it on the descriptor it is given once it accepts clients.
class OwnDisplay {
public:
    OwnDisplay()
    {
        m_server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x800x24"_s, u"-nolisten"_s, u"tcp"_s});
        if (m_server.waitForStarted() && QTest::qWaitFor([&] { return m_server.canReadLine(); }, 10000))
            m_name = u":"_s + QString::fromLatin1(m_server.readLine().trimmed());
    }
    ~OwnDisplay() { end(); }

    // Empty when the server did not start.
    const QString &name() const { return m_name; }
    void end()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

private:
    QProcess m_server;
    QString m_name;
};

// The X server going away ends the process from inside Qt, past the event loop; a copy whose
// save was still pending is written all the same.
TEST(PellmarApplicationSession, APendingSaveIsWrittenWhenTheXServerGoes)
{
    OwnDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    // Qt ends the process without taking anything down, so the leak checker would list all of it.
    QProcessEnvironment changes;
    changes.insert(u"DISPLAY"_s, display.name());
    changes.insert(u"ASAN_OPTIONS"_s, qEnvironmentVariable("ASAN_OPTIONS") + u":detect_leaks=0"_s);
    QProcess application;
    ASSERT_TRUE(startedAndSettled(application, changes));

    const QString text = u"made just before the X server went"_s;
    copyWithXclip(text, display.name());
    QTest::qWait(200);
    display.end();
    ASSERT_TRUE(application.waitForFinished(20000));
    EXPECT_EQ(application.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(savedHistory().startsWith(text + u"\n"_s)) << savedHistory().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, PellmarApplicationEndingSession,
                         testing::Values(Ending{"SIGTERM", SIGTERM}, Ending{"SIGINT", SIGINT},
                                         Ending{"SIGHUP", SIGHUP}, Ending{"SIGQUIT", SIGQUIT}),
                         testenv::caseName);

} // namespace
