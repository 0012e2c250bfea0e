#pragma once

#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <memory>
#include <vector>

// What one run of the shared_counter helper left behind.
struct SharedCounterRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Starts one shared_counter helper per argument list, all at once so they contend for the same
// document, and waits for every one of them.
inline QList<SharedCounterRun> runSharedCountersTogether(const QList<QStringList> &argumentLists)
{
    const QString helper = testenv::helperPath(QStringLiteral("shared_counter"));
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList &arguments : argumentLists) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(helper, arguments);
    }
    QList<SharedCounterRun> runs;
    for (const auto &process : processes) {
        const bool finished = process->waitForFinished(120000);
        runs.append({.finished = finished,
                     .exitCode = process->exitCode(),
                     .output = process->readAllStandardOutput(),
                     .errors = process->readAllStandardError()});
    }
    return runs;
}
