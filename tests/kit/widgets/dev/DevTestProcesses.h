#pragma once

#include "kit/process/ProcFile.h"
#include "tests/support/TestEnvironment.h"

#include <QProcess>
#include <QTest>
#include <QStringList>

namespace testenv {

// A sleeping child the dev tests can signal and watch end; killed at the end of the test if it
// still runs.
struct SleeperProcess {
    QProcess process;
    SleeperProcess()
    {
        process.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
        process.waitForStarted();
        // Started can mean forked but not yet the new program, whose name the tests check.
        const QByteArray comm = "/proc/" + QByteArray::number(pid()) + "/comm";
        (void)QTest::qWaitFor([&comm] { return kit::readProcFile(comm, 64) == "sleep\n"; }, 10000);
    }
    ~SleeperProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    qint32 pid() const { return static_cast<qint32>(process.processId()); }
};

// The tests' stand-in for a development server (tests/helpers/tcp_listener), started in
// `folder`: listening on 127.0.0.1, the IPv4 wildcard and [::1] (port 0 where the host has no
// IPv6).
struct ListeningHelper {
    QProcess process;
    int loopback = 0;
    int wildcard = 0;
    int loopback6 = 0;

    explicit ListeningHelper(const QString &folder, const QStringList &arguments = {})
    {
        process.setWorkingDirectory(folder);
        process.start(helperPath(QStringLiteral("tcp_listener")), arguments);
        if (!process.waitForReadyRead(10000))
            return;
        const QStringList words = QString::fromLatin1(process.readLine()).simplified().split(u' ');
        if (words.size() == 4) {
            loopback = words[1].toInt();
            wildcard = words[2].toInt();
            loopback6 = words[3].toInt();
        }
    }
    ~ListeningHelper()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    bool ready() const { return loopback != 0 && wildcard != 0; }
    qint32 pid() const { return static_cast<qint32>(process.processId()); }
};

} // namespace testenv
