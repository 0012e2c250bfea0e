// Stands in for the Codex command-line tool in its app-server mode, for the usage tests. It is
// installed (linked) as <home>/.local/bin/codex; what it does is read from the file beside it
// named "codex.behaviour", and it writes what it saw to "codex.received" there: its working
// folder, its PATH, its process id and every line it was sent.
//   normal     answers initialize and the rate-limit read
//   init-error answers initialize with an error, then the rate-limit read
//   split      sends the rate-limit answer in three writes
//   together   sends a notification and each answer together in one write
//   error      answers the rate-limit read with an error
//   silence    answers nothing and waits
//   exit       ends at once
//   noise      writes lines that are no JSON, without end
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

const char *const limits =
    R"({"planType":"pro","primary":{"usedPercent":12.5,"windowDurationMins":300,"resetsAt":1900000000},)"
    R"("secondary":{"usedPercent":"40","windowDurationMins":10080},"credits":{"hasCredits":true,"unlimited":true}})";

void send(const std::string &text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(STDOUT_FILENO, text.data() + written, text.size() - written);
        if (count <= 0)
            std::exit(0);
        written += static_cast<std::size_t>(count);
    }
}

} // namespace

int main(int, char **argv)
{
    const std::string self = argv[0];
    const std::string folder = self.substr(0, self.rfind('/') + 1);
    std::string behaviour;
    std::ifstream(folder + "codex.behaviour") >> behaviour;
    std::ofstream received(folder + "codex.received", std::ios::app);
    char cwd[4096] = {};
    received << "cwd " << (::getcwd(cwd, sizeof cwd) ? cwd : "") << '\n';
    const char *path = std::getenv("PATH");
    received << "path " << (path ? path : "") << '\n';
    received << "pid " << ::getpid() << '\n' << std::flush;

    if (behaviour == "exit")
        return 0;
    if (behaviour == "noise") {
        for (;;)
            send("starting the app server, not JSON at all\n");
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        received << "line " << line << '\n' << std::flush;
        if (behaviour == "silence")
            continue;
        if (line.find("\"initialize\"") != std::string::npos) {
            const std::string answer = behaviour == "init-error" ? R"({"id":1,"error":{"code":-32600,"message":"no"}})"
                                                                 : R"({"id":1,"result":{"userAgent":"fake"}})";
            send(behaviour == "together" ? R"({"method":"codex/event","params":{}})" "\n" + answer + "\n" : answer + "\n");
        } else if (line.find("account/rateLimits/read") != std::string::npos) {
            const std::string answer = behaviour == "error" ? std::string(R"({"id":2,"error":{"code":1,"message":"x"}})")
                                                            : std::string(R"({"id":2,"result":{"rateLimits":)") + limits + "}}";
            if (behaviour == "split") {
                const std::size_t third = answer.size() / 3;
                send(answer.substr(0, third));
                ::usleep(50'000);
                send(answer.substr(third, third));
                ::usleep(50'000);
                send(answer.substr(2 * third) + "\n");
            } else if (behaviour == "together") {
                send(R"({"id":9,"result":{}})" "\n" + answer + "\n");
            } else {
                send(answer + "\n");
            }
        }
    }
    return 0;
}
