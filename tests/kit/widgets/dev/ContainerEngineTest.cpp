/*
 * Tests how a container engine is found, classified, probed, listed and driven through its command
 * line tool. Discovery and classification compare paths and environments, while the probe, the
 * listing and the actions work on real Unix sockets and shell scripts made in a fresh folder for
 * each test. A test has to hold the descriptor from boundSocket for as long as its socket should
 * answer. scriptedTool writes to one fixed name in the folder, so the scripts of one test share a
 * file, and each is run before the next is written.
 */
#include "kit/widgets/dev/ContainerEngine.h"
#include "kit/files/FileDescriptor.h"
#include "kit/json/Sha256.h"
#include "kit/widgets/dev/UnixSocketAddress.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Environment = kit::DevTool::Environment;
using Outcome = kit::ContainerEngineScan::Outcome;

// A Unix socket bound at `path`, listening or not.
kit::FileDescriptor boundSocket(const QString &path, bool listening)
{
    // The returned descriptor owns the socket. Once it is closed the file stays on disk, but a
    // connect to it is refused even if it had been listening.
    kit::FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const std::optional<sockaddr_un> address = kit::unixSocketAddress(path);
    EXPECT_TRUE(address);
    // bind creates the socket's file. Without the listen below, the file exists and a connect to
    // it is refused, which is how an engine that has gone away looks.
    EXPECT_EQ(::bind(fd.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof(*address)), 0);
    if (listening) {
        EXPECT_EQ(::listen(fd.get(), 4), 0);
    }
    return fd;
}

// A stand-in for the engine's tool: a script that answers as it is told.
QString scriptedTool(const QString &folder, const QByteArray &body)
{
    // The name is fixed, so two calls with the same folder give the same path: a test must finish
    // with one script before it writes the next.
    const QString path = folder + u"/docker"_s;
    EXPECT_TRUE(testenv::writeFile(path, "#!/bin/sh\n" + body));
    // The kernel starts the script through its #! line only if the file is executable, so the
    // owner's execute bit is needed.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

struct DiscoveryCase {
    const char *name;
    Environment environment; // "@" stands for the case's folder
    // Files below the folder, by path; "@ctx(name)" names a context's meta folder.
    QMap<QString, QByteArray> files;
    std::optional<QString> socket;
};

class ContainerEngineDiscovery : public testing::TestWithParam<DiscoveryCase> {};

TEST_P(ContainerEngineDiscovery, FindsTheSocket)
{
    const DiscoveryCase &c = GetParam();
    const QString folder = testenv::freshFolder(u"engine"_s);
    // Turns a row's text into real paths; it takes a copy, so the shared row stays as it is. The
    // "@ctx(...)" mark has to go first, because replacing "@" first would break it up.
    // "@/home/.docker/contexts/meta/@ctx(orb)/meta.json" becomes the folder, the fixed part and
    // the SHA-256 of "orb" in hexadecimal. One such mark per text is handled.
    const auto placed = [&folder](QString text) {
        static const QRegularExpression context(u"@ctx\\(([^)]*)\\)"_s);
        const QRegularExpressionMatch match = context.match(text);
        if (match.hasMatch())
            text.replace(match.capturedStart(), match.capturedLength(), kit::sha256HexOf(match.captured(1).toUtf8()));
        return text.replace(u"@"_s, folder);
    };
    // Contents are expanded like the paths, so the socket named inside contextMeta also ends up
    // below this case's folder.
    for (auto it = c.files.cbegin(); it != c.files.cend(); ++it)
        ASSERT_TRUE(testenv::writeFile(placed(it.key()), placed(QString::fromUtf8(it.value())).toUtf8()));
    Environment environment;
    for (auto it = c.environment.cbegin(); it != c.environment.cend(); ++it)
        environment.insert(it.key(), placed(it.value()));
    // A row without a socket stays empty here, so the comparison below then asks for no path at
    // all rather than an empty one.
    std::optional<QString> expected = c.socket;
    if (expected)
        expected = placed(*expected);
    // The home folder is passed in, so the real user's Docker configuration plays no part in the
    // result.
    EXPECT_EQ(kit::ContainerEngine::socketPath(environment, folder + u"/home"_s), expected);
}

// The Name inside is "x" while the rows look for "orb" and "dörte": the context is found by the
// hash in its folder's name, not by this field.
const QByteArray contextMeta = R"({"Name":"x","Endpoints":{"docker":{"Host":"unix://@/orb/.orbstack/run/docker.sock"}}})";

// The rows fix the order of precedence. DOCKER_HOST beats DOCKER_CONTEXT, and an empty DOCKER_HOST
// counts as unset. DOCKER_CONFIG moves the whole configuration folder, so the "default" in the
// home folder is ignored there. A context that is named but has no file gives no socket, whereas a
// broken config.json falls back to the default path. "dörte" shows that the hash is taken over
// UTF-8 bytes. The podman.sock is a plain empty file, so its path alone has to be enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContainerEngineDiscovery,
    testing::Values(
        DiscoveryCase{"hostUnix",
                      {{u"DOCKER_HOST"_s, u"unix:///tmp/x.sock"_s}, {u"DOCKER_CONTEXT"_s, u"orb"_s}},
                      {},
                      u"/tmp/x.sock"_s},
        DiscoveryCase{"hostTcp", {{u"DOCKER_HOST"_s, u"tcp://127.0.0.1:2375"_s}}, {}, std::nullopt},
        DiscoveryCase{"hostEmptyIsUnset", {{u"DOCKER_HOST"_s, u""_s}}, {}, u"/var/run/docker.sock"_s},
        DiscoveryCase{"nothingConfigured", {}, {}, u"/var/run/docker.sock"_s},
        DiscoveryCase{"currentContextDefault",
                      {},
                      {{u"@/home/.docker/config.json"_s, R"({"currentContext":"default"})"}},
                      u"/var/run/docker.sock"_s},
        DiscoveryCase{"badConfiguration", {}, {{u"@/home/.docker/config.json"_s, "{nope"}}, u"/var/run/docker.sock"_s},
        DiscoveryCase{"contextByEnvironment",
                      {{u"DOCKER_CONTEXT"_s, u"orb"_s}},
                      {{u"@/home/.docker/contexts/meta/@ctx(orb)/meta.json"_s, contextMeta}},
                      u"@/orb/.orbstack/run/docker.sock"_s},
        DiscoveryCase{"contextWithoutItsFile", {{u"DOCKER_CONTEXT"_s, u"orb"_s}}, {}, std::nullopt},
        DiscoveryCase{"contextOfAnotherScheme",
                      {{u"DOCKER_CONTEXT"_s, u"remote"_s}},
                      {{u"@/home/.docker/contexts/meta/@ctx(remote)/meta.json"_s,
                        R"({"Endpoints":{"docker":{"Host":"ssh://me@there"}}})"}},
                      std::nullopt},
        DiscoveryCase{"configFolderFromEnvironment",
                      {{u"DOCKER_CONFIG"_s, u"@/conf"_s}},
                      {{u"@/conf/config.json"_s, R"({"currentContext":"dörte"})"},
                       {u"@/conf/contexts/meta/@ctx(dörte)/meta.json"_s, contextMeta},
                       {u"@/home/.docker/config.json"_s, R"({"currentContext":"default"})"}},
                      u"@/orb/.orbstack/run/docker.sock"_s},
        DiscoveryCase{"podmanWhenTheDefaultIsMissing",
                      {{u"XDG_RUNTIME_DIR"_s, u"@/run"_s}},
                      {{u"@/run/podman/podman.sock"_s, ""}},
                      u"@/run/podman/podman.sock"_s}),
    testenv::caseName);

// The kind is judged from two hints, the tool's path and the socket's path, and the pairs below
// settle which hint wins when they disagree. These are path checks: apart from the link made here,
// none of the files needs to exist.
TEST(ContainerEngine, KindByToolAndSocket)
{
    const QString folder = testenv::freshFolder(u"kind"_s);
    const QString desktopTool = folder + u"/Docker.app/Contents/Resources/bin/docker"_s;
    ASSERT_TRUE(testenv::writeFile(desktopTool, ""));
    // The link's own path says nothing about Docker Desktop; the hint is in its target. The first
    // expectation therefore holds only if links are followed.
    const QString linked = folder + u"/docker"_s;
    ASSERT_TRUE(QFile::link(desktopTool, linked));

    using Kind = kit::ContainerEngineKind;
    EXPECT_EQ(kit::ContainerEngine::kind(linked, u"/var/run/docker.sock"_s), Kind::dockerDesktop);
    // The same Desktop tool with an OrbStack socket counts as OrbStack: the socket outweighs the
    // tool here.
    EXPECT_EQ(kit::ContainerEngine::kind(linked, u"/home/u/.orbstack/run/docker.sock"_s), Kind::orbStack);
    EXPECT_EQ(kit::ContainerEngine::kind(u"/usr/bin/docker"_s, u"/home/u/.docker/desktop/docker.sock"_s),
              Kind::dockerDesktop);
    EXPECT_EQ(kit::ContainerEngine::kind(u"/usr/bin/docker"_s, u"/home/u/.docker/run/docker.sock"_s),
              Kind::dockerDesktop);
    // The other way round, an OrbStack tool outweighs a socket in the .docker folder, so a sign of
    // OrbStack on either side decides.
    EXPECT_EQ(kit::ContainerEngine::kind(u"/home/u/.orbstack/bin/docker"_s, u"/home/u/.docker/run/docker.sock"_s),
              Kind::orbStack);
    EXPECT_EQ(kit::ContainerEngine::kind(u"/usr/bin/docker"_s, std::nullopt), Kind::other);

    const QStringList candidates = kit::ContainerEngine::cliCandidates(u"/home/u"_s);
    EXPECT_EQ(candidates.first(), u"/usr/local/bin/docker"_s);
    // indexOf gives -1 for a missing entry, which would make the left side 0. That place is taken
    // by /usr/local/bin/docker, so the check proves that both entries are present as well as
    // adjacent.
    EXPECT_EQ(candidates.indexOf(u"/Applications/Docker.app/Contents/Resources/bin/docker"_s) + 1,
              candidates.indexOf(u"/Applications/OrbStack.app/Contents/MacOS/xbin/docker"_s));
    EXPECT_EQ(candidates.last(), u"/usr/bin/docker"_s);
}

// The probe may say no only when it is sure. A missing file, a refused connect and a path that
// runs through a non-folder are certain; a path that cannot be tried is not.
TEST(ContainerEngine, SocketProbeRulesOutOnlyAMissingOrRefusingEngine)
{
    const QString folder = testenv::freshFolder(u"sock"_s);
    // Both descriptors live to the end of the test. Nothing accepts on the first one: the kernel
    // completes a connect from the listen backlog.
    const kit::FileDescriptor listening = boundSocket(folder + u"/up.sock"_s, true);
    const kit::FileDescriptor refusing = boundSocket(folder + u"/down.sock"_s, false);
    EXPECT_TRUE(kit::ContainerEngine::socketAccepts(folder + u"/up.sock"_s));
    EXPECT_FALSE(kit::ContainerEngine::socketAccepts(folder + u"/down.sock"_s));
    EXPECT_FALSE(kit::ContainerEngine::socketAccepts(folder + u"/missing.sock"_s));
    // up.sock is a socket, not a folder, so nothing can lie below it, and this counts as missing.
    EXPECT_FALSE(kit::ContainerEngine::socketAccepts(folder + u"/up.sock/below"_s));
    // At 201 characters the path doesn't fit in a socket address, which holds 108 bytes on Linux.
    // No connect can be tried, so the engine isn't ruled out and the tool still gets its chance.
    EXPECT_TRUE(kit::ContainerEngine::socketAccepts(u"/"_s + QString(200, u'x')));
}

TEST(ContainerEngine, ScanReadsTheToolsListing)
{
    const QString folder = testenv::freshFolder(u"scan"_s);
    const QString socket = folder + u"/engine.sock"_s;
    const kit::FileDescriptor listening = boundSocket(socket, true);
    const Environment environment = kit::ContainerEngine::toolEnvironment();
    // The script checks its caller: other arguments end it with 7, and a missing
    // DOCKER_CLI_HINTS=false with 8, so either slip shows up as a failed scan. The "noise" line
    // between the two objects has to be skipped without losing the second.
    const QString tool = scriptedTool(folder, R"(
        [ "$*" = "ps --all --size=false --format {{json .}}" ] || exit 7
        [ "$DOCKER_CLI_HINTS" = false ] || exit 8
        echo '{"ID":"0123456789abcdef","Names":"b","Status":"Up 1 hour"}'
        echo 'noise'
        echo '{"ID":"abcdef0123456789","Names":"a","State":"exited"}'
    )");

    kit::ContainerEngineScan scan = kit::ContainerEngine::scanWithCLI(tool, socket, environment);
    EXPECT_EQ(scan.outcome, Outcome::running);
    EXPECT_EQ(scan.cli, tool);
    ASSERT_EQ(scan.containers.size(), 2);
    // "b" comes before "a" because the scan leaves the tool's order alone; sorting is a separate
    // step.
    EXPECT_EQ(scan.containers[0].name, u"b"_s) << "in listing order";

    // No socket known: the tool is asked directly; a refusing socket stops before the tool.
    EXPECT_EQ(kit::ContainerEngine::scanWithCLI(tool, std::nullopt, environment).outcome, Outcome::running);
    const kit::FileDescriptor refusing = boundSocket(folder + u"/down.sock"_s, false);
    const QString marker = folder + u"/ran"_s;
    // This script leaves a file behind when it runs. The outcome alone couldn't show whether the
    // tool was started, but the missing marker can.
    const QString touching = scriptedTool(folder, "touch '" + marker.toUtf8() + "'\n");
    scan = kit::ContainerEngine::scanWithCLI(touching, folder + u"/down.sock"_s, environment);
    EXPECT_EQ(scan.outcome, Outcome::stopped);
    EXPECT_FALSE(QFile::exists(marker));

    // The socket accepts here, so the tool does run, and it is its exit status of 1 that makes the
    // outcome stopped.
    const QString failing = scriptedTool(folder, "echo 'Cannot connect' >&2; exit 1\n");
    EXPECT_EQ(kit::ContainerEngine::scanWithCLI(failing, socket, environment).outcome, Outcome::stopped);
    // Without a tool the result equals a default-made scan, even though a listening socket is
    // given.
    EXPECT_EQ(kit::ContainerEngine::scanWithCLI(std::nullopt, socket, environment), kit::ContainerEngineScan{});
}

TEST(ContainerEngine, ActionsRunOnlyForHexadecimalIds)
{
    const QString folder = testenv::freshFolder(u"act"_s);
    const QString marker = folder + u"/ran"_s;
    // The script appends its arguments to the marker before doing anything else, so the marker is
    // a full record of the runs. One id succeeds; any other gets an error on stderr and exit
    // status 1.
    const QString tool = scriptedTool(folder, R"(
        echo "$*" >> ')" + marker.toUtf8() + R"('
        [ "$2" = 0123abcDEF ] && exit 0
        printf 'Error response from daemon: No such container: %s\n' "$2" >&2; exit 1
    )");
    const Environment environment = kit::ContainerEngine::toolEnvironment();
    using Action = kit::EngineContainerAction;
    // An empty id, a name, a shell fragment and an option are all turned down before the tool is
    // started. "--help" matters because the tool would read it as an option rather than an id.
    for (const QString &bad : {u""_s, u"web-1"_s, u"0123; rm -rf x"_s, u"--help"_s})
        EXPECT_EQ(kit::ContainerEngine::perform(Action::start, bad, tool, environment),
                  u"Docker doesn’t know this container"_s);
    EXPECT_FALSE(QFile::exists(marker)) << "nothing ran";

    // No value means success; a value is the error text to show. The id mixes cases, so both upper
    // and lower case hexadecimal digits must pass.
    EXPECT_EQ(kit::ContainerEngine::perform(Action::restart, u"0123abcDEF"_s, tool, environment), std::nullopt);
    EXPECT_EQ(kit::ContainerEngine::perform(Action::stop, u"ffff"_s, tool, environment),
              u"Error response from daemon: No such container: ffff\n"_s);
    // Each run got the action's word and the id and nothing more, in the order of the calls.
    EXPECT_EQ(testenv::readFile(marker), "restart 0123abcDEF\nstop ffff\n");
    EXPECT_EQ(kit::ContainerEngine::perform(Action::stop, u"ffff"_s, folder + u"/missing"_s, environment),
              u"The docker tool couldn’t be run"_s);
}

} // namespace
