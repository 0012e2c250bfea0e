/*
 * Runs real programs through the automation helper and checks which results count as an answer,
 * how a time limit ends a program, and on which thread the callback arrives. The last test only
 * builds AppleScript text and looks at its quoting. The programs come from the system, so a Unix
 * shell is needed.
 */
#include "kit/widgets/media/Automation.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace Automation = kit::Automation;

namespace {

std::optional<QString> shell(const QString &script, double timeout = Automation::defaultTimeout,
                             const QStringList &more = {})
{
    // The "sh" after the script becomes $0, so the first entry of more arrives as $1.
    return Automation::runNow(u"/bin/sh"_s, QStringList{u"-c"_s, script, u"sh"_s} + more, timeout);
}

} // namespace

TEST(Automation, RunsProgramsAndKeepsOnlyCleanAnswers)
{
    struct Case {
        const char *name;
        QString script;
        std::optional<QString> output;
    };
    // An empty text is still an answer, unlike no value, which stands for failure. Output printed
    // before a failing exit is thrown away, and so is output that had to be cut: 5,242,880 bytes
    // are too many, 1,048,576 come back complete.
    const Case cases[] = {
        {"trimmed", u"printf '  Song||Band \\n\\n'"_s, u"Song||Band"_s},
        {"blanks only", u"printf '  \\n \\n'"_s, u""_s},
        {"status 1 after output", u"printf text; exit 1"_s, std::nullopt},
        {"not UTF-8", u"printf '\\377\\376'"_s, std::nullopt},
        {"killed by a signal", u"kill -KILL $$"_s, std::nullopt},
        {"5 MiB is cut, so no answer", u"head -c 5242880 /dev/zero | tr '\\000' a"_s, std::nullopt},
        {"1 MiB fits", u"head -c 1048576 /dev/zero | tr '\\000' a"_s, QString(1024 * 1024, u'a')},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shell(c.script), c.output) << c.name;

    // Arguments reach the program as they are, never through a shell.
    EXPECT_EQ(shell(u"printf %s \"$1\""_s, 10, {u"a \"b\" $HOME; rm -rf x"_s}), u"a \"b\" $HOME; rm -rf x"_s);
    EXPECT_EQ(Automation::runNow(u"/no/such/program"_s, {}), std::nullopt);
    EXPECT_EQ(Automation::scriptArguments(u"s"_s, true), (QStringList{u"-l"_s, u"JavaScript"_s, u"-e"_s, u"s"_s}));
    EXPECT_EQ(Automation::scriptArguments(u"s"_s, false), (QStringList{u"-e"_s, u"s"_s}));
}

TEST(Automation, ASleeperIsEndedAtItsLimit)
{
    QElapsedTimer clock;
    clock.start();
    // The shell ignores SIGTERM and sleep inherits that, so a polite request alone would leave
    // both running past the half second.
    EXPECT_EQ(shell(u"trap '' TERM; sleep 120"_s, 0.5), std::nullopt);
    // Ended by the group's SIGKILL, long before the sleeper would have ended.
    EXPECT_LT(clock.elapsed(), 60'000);
}

TEST(Automation, AnswersOnTheCallersThread)
{
    QObject context;
    // The outer optional tells whether the callback has run, the inner one is its result; a run
    // without output would otherwise look like no callback yet.
    std::optional<std::optional<QString>> got;
    QThread *answeredOn = nullptr;
    Automation::run(&context, u"/bin/echo"_s, {u"hello"_s}, [&](std::optional<QString> output) {
        got = output;
        answeredOn = QThread::currentThread();
    });
    // Waiting here runs the event loop, which delivers the callback, and keeps the captured locals
    // alive until then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 10000));
    EXPECT_EQ(*got, u"hello"_s);
    EXPECT_EQ(answeredOn, QThread::currentThread());

    // The scripting host is not on this system: a script gives nothing.
    if (!QFileInfo::exists(QString(Automation::scriptHost))) {
        // Without this the wait would end at once on the first answer.
        got.reset();
        Automation::run(&context, u"return 1"_s, true, [&](std::optional<QString> output) { got = output; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 10000));
        EXPECT_EQ(*got, std::nullopt);
    }
}

TEST(Automation, GuardedScriptsAndQuoting)
{
    // Zero and negative limits are written into the script as they are.
    for (const qint64 seconds : {2, 0, -1}) {
        EXPECT_EQ(Automation::tellIfRunning(u"com.spotify.client"_s, seconds, u"playpause"_s),
                  u"if application id \"com.spotify.client\" is running then\n"
                  u"    with timeout of "_s + QString::number(seconds) + u" seconds\n"
                  u"        tell application id \"com.spotify.client\"\n"
                  u"            playpause\n"
                  u"        end tell\n"
                  u"    end timeout\n"
                  u"end if"_s);
    }
    // An id goes between quotes in the script, so one with a quote, blank or newline is refused;
    // the first would close the string and add a command.
    for (const QString &id : {u"a\" then do shell script \"x"_s, u""_s, u"a b"_s, u"a\nb"_s})
        EXPECT_EQ(Automation::tellIfRunning(id, 2, u"play"_s), std::nullopt) << id.toStdString();

    // The backslash and the quote each get a backslash in front, so four characters become eight
    // with the outer quotes.
    EXPECT_EQ(Automation::quoted(u"a\\\"b"_s), u"\"a\\\\\\\"b\""_s);
    EXPECT_EQ(Automation::quoted(u""_s), u"\"\""_s);
    EXPECT_EQ(Automation::permission(u"com.spotify.client"_s), true);
}
