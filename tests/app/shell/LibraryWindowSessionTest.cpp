#include "tests/app/shell/SessionApplication.h"
#include "tests/support/PasteTarget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace sessiontest;

// The library window in the running application: opened by its shortcut over another
// application, which Return then pastes into; a shown panel steps aside for it; its frame is
// kept from one run to the next; and no QML engine exists before it is first shown.
namespace {

// Whether the process runs a QML engine: each one starts its loader thread, named after it.
bool runsQmlEngine(qint64 pid)
{
    const QDir tasks(u"/proc/%1/task"_s.arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + u"/comm"_s));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("QQmlThread"))
            return true;
    }
    return false;
}

// The window's place and size as the X server has them: "x y width height".
QString geometryOf(quint32 window)
{
    const std::optional<QRect> frame = windowGeometry(window);
    return frame ? u"%1 %2 %3 %4"_s.arg(frame->x()).arg(frame->y()).arg(frame->width()).arg(frame->height()) : QString();
}

// The library window's frame line in the application's settings file, as last written.
QByteArray storedFrame()
{
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
               QString(app::VaviAppIdentity::defaultIdentifier) + u".conf"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.contains("Library") && line.contains("Window"))
            return line;
    }
    return {};
}

class LibraryWindowSession : public ApplicationTest {
protected:
    // Started as the session starts it at login: quietly, no window shown.
    void startQuietly()
    {
        QProcessEnvironment quiet;
        quiet.insert(u"DESKTOP_AUTOSTART_ID"_s, u"library-test"_s);
        ASSERT_TRUE(startedAndSettled(application, quiet));
    }

    // Starts the target and the application, copies two texts in another program, each once
    // the one before is kept, and puts the target in front.
    void startBehindTarget()
    {
        ASSERT_TRUE(target.start());
        ASSERT_NO_FATAL_FAILURE(startQuietly());
        for (const QString &text : {u"alpha"_s, u"beta"_s}) {
            copyWithXclip(text);
            ASSERT_TRUE(savedFirst(text, std::chrono::seconds(20))) << text.toStdString();
        }
        ASSERT_TRUE(target.activate());
        target.output();
    }

    // Super+Alt+Ctrl+V, the library shortcut; the window once it has the front (the first show
    // builds the views, which takes a while on a busy machine), which `besides` (a window of the
    // application that had the front before) is not.
    std::optional<quint32> openLibrary(std::optional<quint32> besides = std::nullopt)
    {
        const auto inFront = [&] { return activePid() == application.processId() && activeWindow() != besides; };
        if (!keys({u"key"_s, u"super+alt+ctrl+v"_s}) || !QTest::qWaitFor(inFront, 20000))
            return std::nullopt;
        QTest::qWait(500);
        return activeWindow();
    }

    PasteTarget target;
};

TEST_F(LibraryWindowSession, TheShortcutOpensTheLibraryAndReturnPastesIntoTheApplicationInFront)
{
    ASSERT_NO_FATAL_FAILURE(startBehindTarget());
    EXPECT_FALSE(runsQmlEngine(application.processId()));
    const std::optional<quint32> library = openLibrary();
    ASSERT_TRUE(library);
    EXPECT_TRUE(runsQmlEngine(application.processId()));
    const std::optional<QString> title = runTool(u"xdotool"_s, {u"getwindowname"_s, QString::number(*library)});
    EXPECT_EQ(title.value_or(QString()).trimmed(), u"Pellmar Clipboard"_s);

    ASSERT_TRUE(keys({u"key"_s, u"Return"_s}));
    ASSERT_TRUE(target.waitForLine(u"paste "_s, std::chrono::milliseconds(5000)));
    EXPECT_EQ(target.output(std::chrono::milliseconds(1500)).filter(u"paste "_s), QStringList{u"paste beta"_s});
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow() == target.window(); }, 3000));
}

TEST_F(LibraryWindowSession, AShownPanelHidesFirst)
{
    ASSERT_NO_FATAL_FAILURE(startBehindTarget());
    ASSERT_TRUE(keys({u"key"_s, u"super+ctrl+v"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activePid() == application.processId(); }, 20000));
    QTest::qWait(600);
    const std::optional<quint32> panel = activeWindow();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(isMapped(*panel));

    ASSERT_TRUE(openLibrary(panel));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isMapped(*panel); }, 3000));
}

TEST_F(LibraryWindowSession, AMovedFrameSurvivesARelaunch)
{
    ASSERT_NO_FATAL_FAILURE(startBehindTarget());
    std::optional<quint32> library = openLibrary();
    ASSERT_TRUE(library);
    const QString first = geometryOf(*library);
    const QByteArray frameBeforeMove = storedFrame();
    ASSERT_TRUE(keys({u"windowmove"_s, QString::number(*library), u"130"_s, u"110"_s}));
    QString moved;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            moved = geometryOf(*library);
            return !moved.isEmpty() && moved != first;
        },
        5000))
        << first.toStdString();
    // The application keeps the frame once it has seen the move, which a busy machine delays;
    // stopping before then would test how fast it was, not what it keeps.
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedFrame() != frameBeforeMove; }, 10000));
    ASSERT_EQ(stopApplication(application), 0);

    ASSERT_NO_FATAL_FAILURE(startQuietly());
    ASSERT_TRUE(target.activate());
    library = openLibrary();
    ASSERT_TRUE(library);
    EXPECT_EQ(geometryOf(*library), moved);
}

// A copy of nearly a million characters on one line, selected as the newest when the window
// opens, leaves the application free to answer: a copy made then is still read, and the session's
// request to end saves it and ends the process at once. Laying such a line out whole once held the
// UI thread for over a minute, through which the request went unanswered and the save was lost.
TEST_F(LibraryWindowSession, ALongOneLineCopyInViewStillLetsTheApplicationSaveAndEnd)
{
    ASSERT_NO_FATAL_FAILURE(startQuietly());
    QString line;
    line.reserve(999'000);
    for (int word = 0; line.size() < 999'000; ++word)
        line += u"word%1 "_s.arg(word % 977);
    line.truncate(999'000);
    copyWithXclip(line);
    ASSERT_TRUE(savedFirst(line, std::chrono::seconds(60)));
    ASSERT_TRUE(openLibrary());

    // Read within milliseconds of the copy, saved half a second later: the end comes between.
    const QString after = u"after the long line"_s;
    copyWithXclip(after);
    QTest::qWait(250);
    // The end is timed to the release of the application's bus name, the last step of its own
    // quitting; the leak checker of the checked build scans the whole heap after that.
    const QString name = QString(app::VaviAppIdentity::defaultIdentifier);
    QElapsedTimer ending;
    ending.start();
    ::kill(static_cast<pid_t>(application.processId()), SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !owned(name); }, 20000));
    const qint64 endedMs = ending.elapsed();
    RecordProperty("ended_ms", static_cast<int>(endedMs));
    // A second is the promise (the Release build ends in about 0.4 s); the bound here only has
    // to tell a prompt end from the minute-long hang this guards against, and the checked build
    // on a busy two-core machine is slow, so it is given ten.
    EXPECT_LT(endedMs, 10000);
    ASSERT_TRUE(application.waitForFinished(20000));
    EXPECT_EQ(application.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(application.exitCode(), 0);
    EXPECT_TRUE(savedHistory().startsWith(after + u'\n'));
}

} // namespace
