/*
 * Checks how listening sockets become the list of local servers shown to the user. Scan::servers
 * takes listeners and a set of process lookups, drops what is not worth showing, folds the
 * addresses of one port into one server and adds project, script and service. The table tests
 * replace the lookups with a hash and compare one summary line per server. Smaller tests cover the
 * label, debugger and derived value rules. The final test runs a real listening helper through
 * both the /proc source and lsof.
 */
#include "kit/widgets/dev/LocalServerScan.h"

#include "tests/kit/widgets/dev/DevTestProcesses.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QHash>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using kit::LocalListener;
using kit::LocalServer;
namespace Scan = kit::LocalServerScan;

// What a listening process looks like to the lookups.
struct Process {
    std::optional<QString> path;
    QStringList arguments;
    std::optional<QString> project;
};

// Lookups over a table, counting what was asked of each process.
struct Lookups {
    // A pid that is not in the table gives a default Process: no path, no arguments, no project.
    // Many cases below rely on this and pass an empty table.
    QHash<qint32, Process> table;
    // Counts per pid, so the test can tell that a process with several ports is still asked once.
    QHash<qint32, int> argumentAsks;

    // The returned functions capture this object, so it must outlive them and stay in place.
    // Identity is answered with nothing, which leaves these cases free of any user check.
    kit::LocalServerProcess process()
    {
        return kit::LocalServerProcess{
            .path = [this](qint32 pid) { return table.value(pid).path; },
            .arguments =
                [this](qint32 pid) {
                    ++argumentAsks[pid];
                    return table.value(pid).arguments;
                },
            .project = [this](qint32 pid) { return table.value(pid).project; },
            .identity = [](qint32) { return std::optional<kit::ProcessIdentity>(); },
        };
    }
};

// One line per server: name, port and host, with the project, script and service mark when
// there are any.
QStringList summary(const QList<LocalServer> &servers)
{
    QStringList lines;
    for (const LocalServer &server : servers) {
        QString line = server.name + u' ' + QString::number(server.port) + u'@' + server.host;
        if (server.project)
            line += u" project=" + *server.project;
        if (server.script)
            line += u" script=" + *server.script;
        // A service prints its title, so a known one shows its display name (PostgreSQL) and one
        // without a special name its process name (sqld).
        if (server.isService)
            line += u" service=" + server.title();
        lines.append(line);
    }
    return lines;
}

struct RecognitionCase {
    const char *name;
    QList<LocalListener> listeners;
    QHash<qint32, Process> processes;
    // Expected summary lines in list order, so each case checks the sorting as well as the
    // selection.
    QStringList servers;
};

class LocalServerRecognition : public testing::TestWithParam<RecognitionCase> {};

TEST_P(LocalServerRecognition, KeepsTheServersWorthShowing)
{
    Lookups lookups{GetParam().processes, {}};
    // The summary is compared first because this call also fills argumentAsks, which the loop
    // below reads.
    EXPECT_EQ(summary(Scan::servers(GetParam().listeners, lookups.process())), GetParam().servers);
    // Pids that were never asked have no entry and pass; a server may be dropped before its
    // arguments are needed.
    for (auto it = lookups.argumentAsks.cbegin(); it != lookups.argumentAsks.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << "arguments of " << it.key() << " asked once";
}

// A local address wins over others for the same port; among other addresses the later one stays,
// so 8082 shows [fe80::1]. Port 1023 is dropped and 1024 kept, as is any listener with pid 0
// dropped. Sorting puts applications before services, then known runtimes first, then lower ports:
// ruby 3000, node 5173, devd 4000, postgres 5432. That is also why the java service on 9200
// precedes postgres. The npm label stops at "npm run", while pnpm is followed by its script.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalServerRecognition,
    testing::Values(
        RecognitionCase{"wildcardAndLoopbackFoldIntoOne",
                        {{10, u"node"_s, {u"*:3000"_s, u"[::1]:3000"_s, u"127.0.0.1:3000"_s, u"[::]:3000"_s}}},
                        {},
                        {u"node 3000@localhost"_s}},
        RecognitionCase{"otherAddressUntilALocalOne",
                        {{10, u"node"_s, {u"192.168.1.20:8080"_s}},
                         {11, u"node"_s, {u"192.168.1.20:8081"_s, u"0.0.0.0:8081"_s, u"10.0.0.2:8081"_s}},
                         {12, u"node"_s, {u"192.168.1.20:8082"_s, u"[fe80::1]:8082"_s}}},
                        {},
                        {u"node 8080@192.168.1.20"_s, u"node 8081@localhost"_s, u"node 8082@[fe80::1]"_s}},
        RecognitionCase{"lowAndBrokenPortsSkipped",
                        {{10, u"node"_s, {u"*:80"_s, u"*:1023"_s, u"*:x1"_s, u"*:"_s, u"nocolon"_s, u"*:1024"_s}},
                         {0, u"node"_s, {u"*:5000"_s}},
                         {12, u"node"_s, {}}},
                        {},
                        {u"node 1024@localhost"_s}},
        RecognitionCase{"systemAndContainerProcessesLeftOut",
                        {{10, u"launchd"_s, {u"*:5000"_s}},
                         {11, u"systemd-resolve"_s, {u"*:5001"_s}},
                         {12, u"helper"_s, {u"*:5002"_s}},
                         {13, u"helper"_s, {u"*:5003"_s}},
                         {14, u"backend"_s, {u"*:5004"_s}},
                         {15, u"rootlessport"_s, {u"*:5005"_s}},
                         {16, u"conmon"_s, {u"*:5006"_s}},
                         {17, u"docker-proxy"_s, {u"*:5007"_s}},
                         {18, u"vite"_s, {u"*:5173"_s}}},
                        {{12, {u"/usr/sbin/helper"_s, {}, {}}},
                         {13, {u"/usr/lib/systemd/helper"_s, {}, {}}},
                         {14, {u"/Applications/Docker.app/Contents/backend"_s, {}, {}}},
                         {18, {u"/home/u/app/node_modules/.bin/vite"_s, {u"vite"_s}, u"web"_s}}},
                        {u"vite 5173@localhost project=web"_s}},
        RecognitionCase{"debuggerPortsHidden",
                        {{10, u"node"_s, {u"*:9229"_s, u"*:3000"_s}},
                         {11, u"node"_s, {u"*:9230"_s, u"*:3001"_s}},
                         {12, u"electron"_s, {u"*:4000"_s}}},
                        {{10, {{}, {u"node"_s, u"--inspect"_s, u"server.js"_s}, {}}},
                         {11, {{}, {u"node"_s, u"--inspect-brk=127.0.0.1:9230"_s, u"server.js"_s}, {}}},
                         {12, {{}, {u"electron"_s, u"--remote-debugging-port=0"_s}, {}}}},
                        {u"node 3000@localhost script=server.js"_s, u"node 3001@localhost script=server.js"_s}},
        RecognitionCase{"servicesByNameOrArguments",
                        {{10, u"postgres"_s, {u"127.0.0.1:5432"_s}},
                         {11, u"redis-server"_s, {u"*:6379"_s}},
                         {12, u"sqld"_s, {u"*:8888"_s}},
                         {13, u"java"_s, {u"*:9200"_s}}},
                        {{13, {{}, {u"java"_s, u"-Des.path=/opt/Elasticsearch"_s, u"org.Main"_s}, {}}}},
                        {u"java 9200@localhost script=org.Main service=java"_s, u"postgres 5432@localhost service=PostgreSQL"_s,
                         u"redis-server 6379@localhost service=Redis"_s, u"sqld 8888@localhost service=sqld"_s}},
        RecognitionCase{"applicationsFirstThenRuntimesThenPorts",
                        {{10, u"node"_s, {u"*:5173"_s}},
                         {11, u"ruby"_s, {u"*:3000"_s}},
                         {12, u"devd"_s, {u"*:4000"_s}},
                         {13, u"postgres"_s, {u"*:5432"_s}}},
                        {},
                        {u"ruby 3000@localhost"_s, u"node 5173@localhost"_s, u"devd 4000@localhost"_s,
                         u"postgres 5432@localhost service=PostgreSQL"_s}},
        RecognitionCase{"runnerLabels",
                        {{10, u"node"_s, {u"*:5173"_s}}, {11, u"node"_s, {u"*:5174"_s}}, {12, u"python3"_s, {u"*:8000"_s}}},
                        {{10, {{}, {u"node"_s, u"/usr/local/bin/npm"_s, u"run"_s, u"dev"_s}, {}}},
                         {11, {{}, {u"node"_s, u"/opt/bin/pnpm"_s, u"dev"_s}, {}}},
                         {12, {{}, {u"python3"_s, u"/w/.venv/bin/uvicorn"_s, u"main:app"_s, u"--reload"_s}, {}}}},
                        {u"node 5173@localhost script=npm run"_s, u"node 5174@localhost script=pnpm dev"_s,
                         u"python3 8000@localhost script=uvicorn"_s}}),
    testenv::caseName);

struct LabelCase {
    const char *name;
    QStringList arguments;
    // Empty when the arguments offer nothing fit to show, such as a program alone or with flags
    // only.
    std::optional<QString> label;
};

class LocalServerLabel : public testing::TestWithParam<LabelCase> {};

TEST_P(LocalServerLabel, NamesTheLaunch)
{
    EXPECT_EQ(Scan::scriptLabel(GetParam().arguments), GetParam().label);
}

// The label is the last path component of the first argument that is not a flag, so /w/app/ gives
// app. A script after a runner may have 30 characters; at 31 it is left off and pnpm stands alone.
// The first part may have 40, and at 41 there is no label. One family emoji takes 8 UTF-16 units,
// so the 40 of them are 320 units long and pass only if whole characters are counted.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalServerLabel,
    testing::Values(LabelCase{"vite", {u"node"_s, u"/w/node_modules/.bin/vite"_s, u"--port"_s, u"5173"_s}, u"vite"_s},
                    LabelCase{"programOnly", {u"node"_s}, std::nullopt},
                    LabelCase{"flagsOnly", {u"node"_s, u"--watch"_s}, std::nullopt},
                    LabelCase{"trailingSlash", {u"node"_s, u"/w/app/"_s}, u"app"_s},
                    LabelCase{"longScriptLeftOff", {u"node"_s, u"pnpm"_s, QString(31, u'x')}, u"pnpm"_s},
                    LabelCase{"scriptOfThirty", {u"node"_s, u"pnpm"_s, QString(30, u'x')}, u"pnpm "_s + QString(30, u'x')},
                    LabelCase{"firstOfFortyOne", {u"node"_s, QString(41, u'y')}, std::nullopt},
                    // Forty family emoji are forty characters, however many code units they take.
                    LabelCase{"emojiCountedAsCharacters", {u"node"_s, u"👨‍👩‍👧"_s.repeated(40)}, u"👨‍👩‍👧"_s.repeated(40)}),
    testenv::caseName);

TEST(LocalServerScan, DebuggerPortByFlag)
{
    // Without a usable port in the value, as in "--inspect=localhost" or "--inspect-wait=:", the
    // default 9229 is the debugger port. The flag must match as a whole, so --inspector hides
    // nothing. A remote debugging flag hides any port of its process: the value is 1, yet 3000 is
    // hidden.
    const QList<std::tuple<QString, qint64, bool>> cases{
        {u"--inspect"_s, 9229, true},           {u"--inspect"_s, 9230, false},
        {u"--inspect=9230"_s, 9230, true},      {u"--inspect-brk=127.0.0.1:9230"_s, 9230, true},
        {u"--inspect=localhost"_s, 9229, true}, {u"--inspect-wait=:"_s, 9229, true},
        {u"--inspector=9230"_s, 9230, false},   {u"--remote-debugging-port=1"_s, 3000, true},
    };
    for (const auto &[argument, port, hidden] : cases)
        EXPECT_EQ(Scan::isDebuggerPort(port, {u"node"_s, argument}), hidden) << argument.toStdString() << ' ' << port;
    EXPECT_FALSE(Scan::isDebuggerPort(9229, {u"--inspect"_s})) << "the program name is not looked at";
}

TEST(LocalServerScan, DerivedValues)
{
    LocalServer server{.pid = 42, .name = u"node"_s, .port = 3000, .host = u"localhost"_s};
    // The pid alone would not do as an id, since one process can listen on several ports and each
    // makes its own server.
    EXPECT_EQ(server.id(), u"42:3000"_s);
    EXPECT_EQ(server.address(), u"localhost:3000"_s);
    EXPECT_EQ(server.url(), QUrl(u"http://localhost:3000"_s));
    EXPECT_EQ(server.title(), u"node"_s);
    server.project = u"web"_s;
    // Once a project is known it takes the place of the process name as the title.
    EXPECT_EQ(server.title(), u"web"_s);
    server.path = u"/Applications/Tool.app/Contents/MacOS/tool.app/x"_s;
    // The path is cut at the outermost .app folder, not at the tool.app nested inside it.
    EXPECT_EQ(server.appPath(), u"/Applications/Tool.app"_s);
    server.host = u"[fe80::1]"_s;
    // An IPv6 host is stored with its brackets, so it can be put straight in front of the port.
    EXPECT_EQ(server.url(), QUrl(u"http://[fe80::1]:3000"_s));
    server.host = u"?"_s;
    // A host that cannot form a valid URL gives no URL, so callers must be ready for an empty
    // result.
    EXPECT_EQ(server.url(), std::nullopt);
    // Known service names are found whatever their case, and an unknown name comes back unchanged.
    EXPECT_EQ(Scan::serviceDisplayName(u"Mongod"_s), u"MongoDB"_s);
    EXPECT_EQ(Scan::serviceDisplayName(u"Something"_s), u"Something"_s);
}

// The servers of one process as pid, port, host and project, the facts both sources must agree on.
QStringList serversOf(qint32 pid, const QList<LocalServer> &servers)
{
    QStringList lines;
    for (const LocalServer &server : servers) {
        // A missing project prints as "-", so it differs visibly from any expected line with a
        // project name.
        if (server.pid == pid)
            lines.append(u"%1 %2@%3 %4"_s.arg(pid).arg(server.port).arg(server.host, server.project.value_or(u"-"_s)));
    }
    return lines;
}

TEST(LocalServerScan, FindsARunningServerDirectlyAndThroughLsof)
{
    const QString folder = testenv::freshFolder(u"project"_s);
    ASSERT_TRUE(testenv::writeFile(folder + u"/package.json"_s, R"({"name": "helper-app"})"));
    ASSERT_TRUE(QDir().mkpath(folder + u"/src"_s));
    // Started one folder below package.json, so the project name is found only if the lookup
    // climbs from the working folder to its parent. The helper lives until the end of the test and
    // covers both scans.
    testenv::ListeningHelper helper(folder + u"/src"_s);
    ASSERT_TRUE(helper.ready());

    QList<int> ports{helper.loopback, helper.wildcard};
    // Port 0 means the host has no IPv6, so no server may be expected for it.
    if (helper.loopback6 != 0)
        ports.append(helper.loopback6);
    // The scan lists servers of equal rank by port, while the helper's ports come in no particular
    // order.
    std::sort(ports.begin(), ports.end());
    QStringList expected;
    // Loopback, wildcard and [::1] are all shown as localhost, so the three servers differ by port
    // alone.
    for (const int port : ports)
        expected.append(u"%1 %2@localhost helper-app"_s.arg(helper.pid()).arg(port));

    const kit::LocalServerProcess live = kit::LocalServerProcess::live(u"/proc"_s, testenv::home());
    // The real scan sees every listener on the host, hence the narrowing to the helper's pid in
    // the checks.
    const QList<LocalServer> direct = Scan::servers(kit::LocalListeners::listening(), live);
    EXPECT_EQ(serversOf(helper.pid(), direct), expected);
    for (const LocalServer &server : direct) {
        if (server.pid == helper.pid()) {
            EXPECT_EQ(server.name, u"tcp_listener"_s);
            ASSERT_TRUE(server.identity);
            // The identity carries the owner of the process, which here must be the user running
            // the test.
            EXPECT_EQ(server.identity->uid, ::getuid());
        }
    }

    // Starting a process as another user takes root, so this part is left out for ordinary users.
    if (::getuid() == 0) {
        // Another user's server is not the user's to see or stop.
        testenv::ListeningHelper stranger(folder, {u"nobody"_s});
        ASSERT_TRUE(stranger.ready());
        EXPECT_TRUE(serversOf(stranger.pid(), Scan::servers(kit::LocalListeners::listening(), live)).isEmpty());
    }

    const std::optional<QList<LocalListener>> viaLsof = kit::LocalListeners::viaLsof();
    // Both lists come from the same expected lines, and the direct one is already checked when the
    // test skips here.
    if (!viaLsof)
        GTEST_SKIP() << "no lsof here";
    // The same live lookups are used again, so a difference can come only from the listener
    // source.
    EXPECT_EQ(serversOf(helper.pid(), Scan::servers(*viaLsof, live)), expected);
}

} // namespace
