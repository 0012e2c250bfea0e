#include "app/shell/QuitOnSignal.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

// Every way a session or a terminal asks a process to end.
constexpr std::array quitSignals{SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// The pipe's two ends: the handler writes into [0], the event loop reads [1].
int signalPipe[2] = {-1, -1};
std::array<struct sigaction, quitSignals.size()> formerActions{};

extern "C" void writeSignal(int signalNumber)
{
    const int saved = errno;
    const char byte = static_cast<char>(signalNumber);
    // A full pipe already holds a quit request; losing this byte loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
    errno = saved;
}

} // namespace

QuitOnSignal::QuitOnSignal(std::function<void()> quit, QObject *parent) : QObject(parent), m_quit(std::move(quit))
{
    if (signalPipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < quitSignals.size(); ++i)
        ::sigaction(quitSignals[i], &action, &formerActions[i]);
    m_watch = std::make_unique<kit::ReadableWatch>(signalPipe[1], [this] { readSignal(); });
    m_installed = true;
}

QuitOnSignal::~QuitOnSignal()
{
    if (!m_installed)
        return;
    for (std::size_t i = 0; i < quitSignals.size(); ++i)
        ::sigaction(quitSignals[i], &formerActions[i], nullptr);
    m_watch.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void QuitOnSignal::readSignal()
{
    char bytes[16];
    while (::read(signalPipe[1], bytes, sizeof bytes) > 0) {
    }
    if (m_quit)
        m_quit();
}

} // namespace app
