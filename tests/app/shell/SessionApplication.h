#pragma once

#include "app/shell/SingleInstance.h"
#include "app/shell/VaviAppIdentity.h"
#include "tests/support/PasteTarget.h"
#include "tests/support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>

// The application itself for the session tests, started as the session would start it.
namespace sessiontest {

inline QString applicationPath()
{
    return QStringLiteral(PELLMAR_BINARY_DIR) + QStringLiteral("/../app/pellmar-clipboard");
}

// Its windows draw without OpenGL: the virtual display's software OpenGL driver keeps
// allocations until exit and is unloaded before the leak checker could name it. Qt Quick's
// process-wide picture cache keeps what the panel decoded until exit; with the fast unwinding the
// tests run with, its stacks stop in Qt's painting internals, which the suppressions name (the
// full unwinding cost the session tests 310 s of CPU against 178 s).
// `changes` is laid over the test's own environment (a display of the test's own, say).
inline void startApplication(QProcess &process, const QProcessEnvironment &changes = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    environment.insert(changes);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(applicationPath(), {});
}

// Asks the application to end as the session does and waits for it; its exit code, or -1 when
// it crashed or did not end in time.
inline int stopApplication(QProcess &process)
{
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

inline bool owned(const QString &name)
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value();
}

// How often the running application was asked to come forward, a question its UI thread
// answers; -1 when it gave no answer within `timeoutMs`.
inline int reopens(int timeoutMs = 5000)
{
    QDBusMessage get = QDBusMessage::createMethodCall(QString(app::VaviAppIdentity::defaultIdentifier),
                                                      QString(app::SingleInstance::objectPath),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QString(app::SingleInstance::interfaceName) << QStringLiteral("Reopens");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toInt();
}

// Copies `text` as another program does; xclip stays behind to serve it until the next copy.
// An empty display is the session's own.
inline void copyWithXclip(const QString &text, const QString &display = {})
{
    QProcess xclip;
    if (!display.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        xclip.setProcessEnvironment(environment);
    }
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write(text.toUtf8());
    xclip.closeWriteChannel();
    ASSERT_TRUE(xclip.waitForFinished(5000));
}

// The history as the application left it on disk, newest first, one copy a line.
inline QString savedHistory()
{
    const app::VaviAppIdentity identity;
    QProcess probe;
    probe.start(testenv::helperPath(QStringLiteral("history_probe")),
                {identity.storageFolder(), identity.keychainService(), QString(app::VaviAppIdentity::keychainAccount)});
    if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
        return QStringLiteral("<unreadable: ") + QString::fromUtf8(probe.readAllStandardError()) + QStringLiteral(">");
    return QString::fromUtf8(probe.readAllStandardOutput());
}

// Waits until the history the application saved begins with `text`, reading it every quarter
// second (a save follows a copy by half a second); false when it did not within `within`.
inline bool savedFirst(const QString &text, std::chrono::milliseconds within)
{
    QDeadlineTimer deadline(within);
    do {
        QTest::qWait(250);
        if (savedHistory().startsWith(text + QLatin1Char('\n')))
            return true;
    } while (!deadline.hasExpired());
    return false;
}

// Waits until a started application keeps what is copied: its start-up order has run and its
// history is open, which takes as long as the keyring takes to answer. What is on the clipboard
// when the application starts is not a new copy, so a probe text of its own is copied again now
// and then until the saved history begins with it. The probe, or nothing when that has not
// happened within a minute.
inline std::optional<QString> keepsCopies(const QString &display = {})
{
    const QString probe = QStringLiteral("ready ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDeadlineTimer deadline(std::chrono::minutes(1));
    while (!deadline.hasExpired()) {
        copyWithXclip(probe, display);
        if (savedFirst(probe, std::chrono::seconds(3)))
            return probe;
    }
    return std::nullopt;
}

// The window that has the front, as the window manager announces it.
inline std::optional<quint32> activeWindow()
{
    const std::optional<QString> id = runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
    bool ok = false;
    const quint32 window = id ? id->toUInt(&ok) : 0;
    return ok ? std::optional(window) : std::nullopt;
}

// The process of the window that has the front.
inline std::optional<qint64> activePid()
{
    const std::optional<QString> pid = runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowpid")});
    bool ok = false;
    const qint64 value = pid ? pid->toLongLong(&ok) : 0;
    return ok ? std::optional(value) : std::nullopt;
}

// Types through XTest as a user would, by xdotool's key names; true when xdotool ran to its end.
inline bool keys(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The window's place and size as the X server has them; none when they cannot be read.
inline std::optional<QRect> windowGeometry(quint32 window)
{
    const std::optional<QString> shell =
        runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)});
    if (!shell)
        return std::nullopt;
    const auto value = [&](const QRegularExpression &line) { return line.match(*shell).captured(1).toInt(); };
    static const QRegularExpression x(QStringLiteral("^X=(-?\\d+)$"), QRegularExpression::MultilineOption);
    static const QRegularExpression y(QStringLiteral("^Y=(-?\\d+)$"), QRegularExpression::MultilineOption);
    static const QRegularExpression width(QStringLiteral("^WIDTH=(\\d+)$"), QRegularExpression::MultilineOption);
    static const QRegularExpression height(QStringLiteral("^HEIGHT=(\\d+)$"), QRegularExpression::MultilineOption);
    return QRect(value(x), value(y), value(width), value(height));
}

// Whether the X server has `window` on the screen, as any other client sees it.
inline bool isMapped(quint32 window)
{
    const std::optional<QString> facts = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    return facts && facts->contains(QStringLiteral("Map State: IsViewable"));
}

// Starts the only instance of the application and waits until it keeps copies; the probe that
// showed it, which the saved history then begins with, or nothing when another instance already
// ran or this one did not come up.
inline std::optional<QString> startedAndSettled(QProcess &application, const QProcessEnvironment &changes = {})
{
    const QString name = QString(app::VaviAppIdentity::defaultIdentifier);
    if (owned(name))
        return std::nullopt;
    startApplication(application, changes);
    if (!application.waitForStarted() || !QTest::qWaitFor([&] { return owned(name); }, 20000))
        return std::nullopt;
    return keepsCopies(changes.value(QStringLiteral("DISPLAY")));
}

// A test with the application running in it: it is asked to end as the session asks when the
// test ends, and must end cleanly.
class ApplicationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (application.state() != QProcess::NotRunning) {
            EXPECT_EQ(stopApplication(application), 0);
        }
    }

    // Starts the application and waits until it keeps copies (see keepsCopies).
    void startAndSettle() { ASSERT_TRUE(startedAndSettled(application)); }

    QProcess application;
};

} // namespace sessiontest
