#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testenv {

// A TCP socket listening on `address` (IPv4 or IPv6 text) at a free port, for the tests of the
// listening-process scans and their helper program. The caller owns the descriptor.
struct ListeningSocket {
    int fd = -1;
    // 0 when the socket could not listen (a host without IPv6, say); the descriptor is closed then.
    int port = 0;

    static ListeningSocket open(int family, const char *address)
    {
        ListeningSocket made{::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0), 0};
        if (made.fd < 0)
            return made;
        sockaddr_storage storage{};
        socklen_t size = 0;
        if (family == AF_INET) {
            auto *v4 = reinterpret_cast<sockaddr_in *>(&storage);
            v4->sin_family = AF_INET;
            ::inet_pton(AF_INET, address, &v4->sin_addr);
            size = sizeof(*v4);
        } else {
            auto *v6 = reinterpret_cast<sockaddr_in6 *>(&storage);
            v6->sin6_family = AF_INET6;
            ::inet_pton(AF_INET6, address, &v6->sin6_addr);
            size = sizeof(*v6);
        }
        if (::bind(made.fd, reinterpret_cast<sockaddr *>(&storage), size) != 0 || ::listen(made.fd, 4) != 0) {
            ::close(made.fd);
            return ListeningSocket{};
        }
        ::getsockname(made.fd, reinterpret_cast<sockaddr *>(&storage), &size);
        made.port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in *>(&storage)->sin_port
                                            : reinterpret_cast<sockaddr_in6 *>(&storage)->sin6_port);
        return made;
    }
};

} // namespace testenv
