#include "tests/support/BareXServer.h"

#include "tests/support/TestEnvironment.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

BareXServer::BareXServer(const QString &screen)
{
    // The server picks a free display number and writes it to the descriptor it is given; the
    // write end is left open across exec on purpose (Qt opens its own descriptors close-on-exec).
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0)
        return;
    ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    m_process.start(u"Xvfb"_s, {u"-displayfd"_s, QString::number(ends[1]), u"-screen"_s, u"0"_s, screen,
                                 u"-nolisten"_s, u"tcp"_s});
    ::close(ends[1]);
    QByteArray number;
    if (m_process.waitForStarted(5000)) {
        pollfd wait{.fd = ends[0], .events = POLLIN, .revents = 0};
        while (!number.endsWith('\n') && ::poll(&wait, 1, 10000) > 0) {
            char byte = 0;
            if (::read(ends[0], &byte, 1) != 1)
                break;
            number.append(byte);
        }
    }
    ::close(ends[0]);
    if (number.trimmed().isEmpty())
        return;
    m_display = u":"_s + QString::fromLatin1(number.trimmed());
}

BareXServer::~BareXServer()
{
    testenv::endProcess(m_process);
}
