/*
 * Asks the container engine for its list over a Unix socket and reduces the result to one of four
 * outcomes. scan() checks that the socket file exists, exchange() connects, sends the fixed
 * request and collects bytes; then HttpAnswer unpacks the body, ContainerListing decodes it and
 * ContainerEngine orders it. The socket is non-blocking, so waiting happens in waitFor(), against
 * the one deadline that exchange() sets from its starting time.
 */
#include "kit/widgets/dev/ContainerSocket.h"

#include "kit/files/FileDescriptor.h"
#include "kit/widgets/dev/ContainerEngine.h"
#include "kit/widgets/dev/ContainerListing.h"
#include "kit/widgets/dev/HttpAnswer.h"
#include "kit/widgets/dev/UnixSocketAddress.h"

#include <QFileInfo>

#include <chrono>
#include <cmath>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

namespace kit::ContainerSocket {

namespace {

using Instant = std::chrono::steady_clock::time_point;

// One wait is at most an hour, whatever the caller's limit.
constexpr double longestWaitMilliseconds = 3'600'000;

// Waits until `fd` is ready for `events` or the deadline passes. Any ready state counts, errors
// and hang-ups too: the next read or send tells what happened.
bool waitFor(int fd, short events, Instant deadline)
{
    for (;;) {
        // The time left is worked out again on each turn, so a poll interrupted by a signal goes
        // on with the remainder and not with the full wait.
        const double left = std::chrono::duration<double, std::milli>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd entry{fd, events, 0};
        // Rounded up: with 0.3 ms left it waits 1 ms, where a plain cast would poll with 0 and
        // give up early.
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min(std::ceil(left), longestWaitMilliseconds)));
        if (ready > 0)
            return true;
        if (ready == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

// Tries to send first and waits only when the socket takes no more. A partial send moves `sent`
// on, and the next turn offers the rest.
bool sendAll(int fd, QByteArrayView bytes, Instant deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL: an engine that hangs up cannot end the application with SIGPIPE.
        const ssize_t count = ::send(fd, bytes.data() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (count > 0) {
            sent += count;
            continue;
        }
        if (count == 0)
            return false;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        if (!waitFor(fd, POLLOUT, deadline))
            return false;
    }
    return true;
}

Exchange failed()
{
    return Exchange{};
}

} // namespace

const QByteArray &request()
{
    // "Connection: close" asks the engine to hang up after its answer, which gives exchange() an
    // end even for a body without a stated length.
    static const QByteArray bytes = "GET /containers/json HTTP/1.1\r\nHost: docker\r\nConnection: close\r\n\r\n"_ba;
    return bytes;
}

bool engineInstalled()
{
    return ContainerEngine::findCLI() || QFileInfo::exists(u"/Applications/Docker.app"_s) ||
           QFileInfo::exists(u"/Applications/OrbStack.app"_s);
}

ContainerSocketScan scan(double timeout)
{
    return scan(ContainerEngine::socketPath(), timeout);
}

ContainerSocketScan scan(const std::optional<QString> &path, double timeout, bool (*installed)())
{
    using Outcome = ContainerSocketScan::Outcome;
    // A missing socket file is settled without connecting. Only here is `installed` asked, to tell
    // a stopped engine from an absent one.
    if (!path || !QFileInfo::exists(*path))
        return ContainerSocketScan{installed() ? Outcome::stopped : Outcome::notInstalled, {}};
    const Exchange answer = exchange(*path, timeout);
    // A socket file can outlive the engine that made it, so a refused connection means stopped,
    // while a timeout or another error means noAnswer.
    if (answer.outcome == Exchange::Outcome::refused)
        return ContainerSocketScan{Outcome::stopped, {}};
    if (answer.outcome == Exchange::Outcome::failed)
        return ContainerSocketScan{Outcome::noAnswer, {}};
    const std::optional<HttpAnswer::Response> response = HttpAnswer::response(answer.bytes);
    if (!response || response->status != 200)
        return ContainerSocketScan{Outcome::noAnswer, {}};
    std::optional<QList<EngineContainer>> listed = ContainerListing::containersOfArray(response->body);
    // An empty list still counts as running; only a body that does not decode ends here.
    if (!listed)
        return ContainerSocketScan{Outcome::noAnswer, {}};
    return ContainerSocketScan{Outcome::running, ContainerEngine::sorted(std::move(*listed))};
}

Exchange exchange(const QString &path, double timeout)
{
    const Instant start = std::chrono::steady_clock::now();
    const std::optional<sockaddr_un> address = unixSocketAddress(path);
    if (!address)
        return failed();
    // Non-blocking, so that connect, send and recv return at once and the deadline stays in
    // charge; close-on-exec, so that a started program does not inherit the connection.
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.valid())
        return failed();
    // A zero, negative, infinite or NaN timeout puts the deadline at the start: what is ready at
    // once still counts, but the first wait fails.
    const Instant deadline =
        timeout > 0 && std::isfinite(timeout)
            ? start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(timeout))
            : start;

    int error = 0;
    if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof(*address)) != 0) {
        error = errno;
        if (error == EINTR || error == EAGAIN || error == EINPROGRESS) {
            if (!waitFor(socket.get(), POLLOUT, deadline))
                return failed();
            // Being writable only says that the attempt has ended. SO_ERROR tells how: 0 for
            // connected, otherwise the error that connect() would have given.
            error = 0;
            socklen_t size = sizeof(error);
            if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                return failed();
        }
    }
    if (error != 0)
        return Exchange{isNothingListening(error) ? Exchange::Outcome::refused : Exchange::Outcome::failed, {}};
    if (!sendAll(socket.get(), request(), deadline))
        return failed();

    QByteArray answer;
    QByteArray buffer(readSize, Qt::Uninitialized);
    for (;;) {
        const ssize_t count = ::recv(socket.get(), buffer.data(), static_cast<size_t>(buffer.size()), 0);
        if (count > 0) {
            answer.append(buffer.constData(), count);
            // Checked after the append, so the bytes held can pass the cap by at most one read of
            // `readSize`.
            if (answer.size() > largestAnswer)
                return failed();
            // Stops as soon as the framing is satisfied, so an engine that keeps the connection
            // open does not hold the caller until the deadline.
            if (HttpAnswer::isComplete(answer))
                return Exchange{Exchange::Outcome::bytes, std::move(answer)};
            continue;
        }
        if (count == 0) // the engine closed the connection: what came is the answer
            return Exchange{Exchange::Outcome::bytes, std::move(answer)};
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(socket.get(), POLLIN, deadline))
            return failed();
    }
}

QList<EngineContainer> containers(QByteArrayView body)
{
    return ContainerEngine::sorted(ContainerListing::containersOfArray(body).value_or(QList<EngineContainer>{}));
}

} // namespace kit::ContainerSocket
