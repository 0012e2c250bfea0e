#pragma once

#include "kit/files/FileDescriptor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class QSocketNotifier;

namespace kit {

// A child that runs beside the event loop for as long as it is wanted, such as a helper that
// streams lines: started through `ChildProcess::spawn`, so it gets an argument list, none of our
// descriptors and a process group of its own, which `terminate` and `kill` signal whole. Its
// output arrives as `readyRead`, its input is written without ever blocking the thread (what the
// channel does not take yet waits in memory), and its standard error goes to the null device.
// Nothing here waits for it: its end is noticed from the event loop and reaped then, and one
// still running when this object goes is killed and reaped by a thread of its own.
// Lives on the thread that made it.
class RunningChild : public QObject {
    Q_OBJECT
public:
    enum class Input { none, written };
    struct Request {
        // An absolute path; nothing is searched.
        QString program;
        QStringList arguments;
        // Whether `write` reaches the child's standard input, or it reads the null device.
        Input input = Input::none;
    };

    explicit RunningChild(QObject *parent = nullptr);
    ~RunningChild() override;
    RunningChild(const RunningChild &) = delete;
    RunningChild &operator=(const RunningChild &) = delete;

    // False when it could not be started (no such file, not executable, …) or was started before.
    bool start(const Request &request);
    // Started and not yet seen to end.
    bool isRunning() const { return m_pid > 0 && !m_reaped; }
    int processId() const { return m_pid; }

    // The output that came since the last call.
    QByteArray readAll() { return std::exchange(m_output, {}); }
    // Queues the bytes for the child's input; false when it has none, has ended or its input
    // was closed. A child that stopped reading loses the rest, never the application.
    bool write(QByteArrayView bytes);
    // Closes the child's input once what was written has gone, so it reads its end.
    void closeInput();

    // SIGTERM and SIGKILL to the child's whole group.
    void terminate();
    void kill();

Q_SIGNALS:
    void readyRead();
    // The exit code, or the number of the signal that ended it (`exited` false). Output that
    // came before the end has been announced first.
    void finished(int status, bool exited);

private:
    void readOutput();
    void flushInput();
    void reap();

    int m_pid = -1;
    bool m_reaped = false;
    bool m_closeInputWhenWritten = false;
    std::optional<FileDescriptor> m_input;
    std::optional<FileDescriptor> m_outputPipe;
    std::optional<FileDescriptor> m_exitWatch;
    QByteArray m_output;
    QByteArray m_pending;
    std::unique_ptr<QSocketNotifier> m_outputReady;
    std::unique_ptr<QSocketNotifier> m_inputReady;
    std::unique_ptr<QSocketNotifier> m_exited;
};

} // namespace kit
