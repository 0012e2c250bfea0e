#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <future>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testenv {

// A fifo nobody writes to, placed where a reader expects a small file: a reader that opens it
// as a file waits for a writer that never comes.
inline bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// What `read` answers, run on a thread of its own; nothing when it is still held after a minute
// (a guard against a hang, far beyond any read's time), in which case the fifo at `fifo` is
// opened for writing once, so that the held reader ends and the test can fail rather than hang.
template <typename Read>
auto readWithoutBlocking(const QString &fifo, Read read) -> std::optional<decltype(read())>
{
    std::future<decltype(read())> done = std::async(std::launch::async, std::move(read));
    if (done.wait_for(std::chrono::minutes(1)) == std::future_status::ready)
        return done.get();
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
    done.wait();
    return std::nullopt;
}

} // namespace testenv
