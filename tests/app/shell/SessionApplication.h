#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <csignal>

// The application itself for the session tests, started as the session would start it.
namespace sessiontest {

inline QString applicationPath()
{
    return QStringLiteral(PELLMAR_BINARY_DIR) + QStringLiteral("/../app/pellmar-clipboard");
}

// Its windows draw without OpenGL: the virtual display's software OpenGL driver keeps
// allocations until exit and is unloaded before the leak checker could name it. Qt Quick's
// process-wide picture cache keeps what the panel decoded until exit; the leak checker tells
// it apart only with full unwinding, since Qt's libraries have no frame pointers.
inline void startApplication(QProcess &process)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':')) +
                           QStringLiteral("fast_unwind_on_malloc=0"));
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

// Copies `text` as another program does; xclip stays behind to serve it until the next copy.
inline void copyWithXclip(const QString &text)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write(text.toUtf8());
    xclip.closeWriteChannel();
    ASSERT_TRUE(xclip.waitForFinished(5000));
}

} // namespace sessiontest
