// A development server stand-in for the local-server tests: listens on TCP on 127.0.0.1, on the
// IPv4 wildcard and, where the host has IPv6, on [::1], each on a free port, prints
// "ports <loopback> <wildcard> <loopback6 or 0>" and then waits until it is ended.
//   tcp_listener            as the user who started it
//   tcp_listener nobody     binds, then drops to the user nobody (only when started as root)
#include "tests/support/ListeningSocket.h"

#include <cstdio>
#include <cstring>

namespace {

int listenOn(int family, const char *address)
{
    return testenv::ListeningSocket::open(family, address).port;
}

} // namespace

int main(int argc, char **argv)
{
    const int loopback = listenOn(AF_INET, "127.0.0.1");
    const int wildcard = listenOn(AF_INET, "0.0.0.0");
    const int loopback6 = listenOn(AF_INET6, "::1");
    if (loopback == 0 || wildcard == 0)
        return 1;
    if (argc > 1 && std::strcmp(argv[1], "nobody") == 0) {
        constexpr uid_t nobody = 65534;
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            return 3;
    }
    std::printf("ports %d %d %d\n", loopback, wildcard, loopback6);
    std::fflush(stdout);
    for (;;)
        ::pause();
}
