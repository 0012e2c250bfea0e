/*
 * Listener records are filtered by command, path and port, and what is left becomes one server per
 * process and port, sorted for display. The word lists near the top decide each case, and the
 * small predicates below them apply those lists. The lookups handed in are asked as late as
 * possible: the path for each record that has a valid pid and an endpoint, the arguments once a
 * port qualifies, the project and identity once a server is about to be stored. Only the lists,
 * built on first use, outlive a call.
 */
#include "kit/widgets/dev/LocalServerScan.h"

#include "kit/foundation/Graphemes.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit::LocalServerScan {

namespace {

bool startsWithAny(const QString &text, const QStringList &prefixes)
{
    return std::any_of(prefixes.cbegin(), prefixes.cend(), [&](const QString &prefix) { return text.startsWith(prefix); });
}

bool containsAny(const QString &text, const QStringList &parts)
{
    return std::any_of(parts.cbegin(), parts.cend(), [&](const QString &part) { return text.contains(part); });
}

// The text after the last "/", trailing slashes ignored.
QString lastPathComponent(const QString &path)
{
    // "/a/b/" gives "b". The loop stops at one character, so "/" stays "/" instead of becoming
    // empty, and an empty path stays empty.
    QStringView rest(path);
    while (rest.size() > 1 && rest.endsWith(u'/'))
        rest.chop(1);
    const qsizetype slash = rest.lastIndexOf(u'/');
    return (slash < 0 || rest.size() == 1 ? rest : rest.sliced(slash + 1)).toString();
}

// What the scan asks of one process, each at most once.
class Facts {
public:
    // The lookups are held by reference, so an object of this class must not outlive them;
    // servers() makes one per listener and drops it at the end of that round.
    Facts(const LocalServerProcess &process, qint32 pid) : m_process(process), m_pid(pid) {}

    const QStringList &arguments()
    {
        // The optional tells "not asked yet" from an empty answer, so a process whose arguments
        // cannot be read is not read again for each of its ports.
        if (!m_arguments)
            m_arguments = m_process.arguments ? m_process.arguments(m_pid) : QStringList();
        return *m_arguments;
    }
    const std::optional<QString> &project()
    {
        // A separate flag is needed because none is a valid answer for both values; testing the
        // values themselves would repeat a failed lookup for each endpoint.
        if (!m_asked) {
            m_asked = true;
            m_project = m_process.project ? m_process.project(m_pid) : std::nullopt;
            m_identity = m_process.identity ? m_process.identity(m_pid) : std::nullopt;
        }
        return m_project;
    }
    const std::optional<ProcessIdentity> &identity()
    {
        // Called for its effect: it fills both members on the first call, whichever of the two is
        // asked for first.
        project();
        return m_identity;
    }

private:
    const LocalServerProcess &m_process;
    qint32 m_pid;
    std::optional<QStringList> m_arguments;
    bool m_asked = false;
    std::optional<QString> m_project;
    std::optional<ProcessIdentity> m_identity;
};

} // namespace

const QSet<QString> &ignoredProcessNames()
{
    // Compared with the whole command name, case included, unlike the prefix lists below.
    static const QSet<QString> names{
        u"rapportd"_s, u"ControlCenter"_s, u"sharingd"_s, u"launchd"_s, u"mDNSResponder"_s, u"identityservicesd"_s,
        u"AirPlayXPCHelper"_s, u"SystemUIServer"_s, u"UserEventAgent"_s, u"remoted"_s, u"WiFiAgent"_s,
        u"screensharingd"_s, u"ARDAgent"_s, u"netbiosd"_s, u"cupsd"_s, u"Spotify"_s, u"Dropbox"_s, u"figma_agent"_s,
        u"AdobeIPCBroker"_s, u"Adobe Desktop Service"_s, u"Creative Cloud"_s, u"zoom.us"_s,
        // The Linux desktop's own listeners. The kernel keeps 15 bytes of a command name, so
        // systemd-resolved is seen as systemd-resolve.
        u"zoom"_s, u"systemd"_s, u"systemd-resolved"_s, u"systemd-resolve"_s, u"sshd"_s, u"avahi-daemon"_s,
        u"dnsmasq"_s, u"cups-browsed"_s, u"rpcbind"_s, u"kdeconnectd"_s};
    return names;
}

const QStringList &systemPathPrefixes()
{
    // The closing slash of each entry keeps the match to whole folder names: "/sbin/" does not
    // match "/sbin2/tool".
    static const QStringList prefixes{u"/System/"_s, u"/usr/libexec/"_s,         u"/usr/sbin/"_s,
                                      u"/sbin/"_s,   u"/Library/Apple/"_s,       u"/usr/lib/systemd/"_s,
                                      u"/lib/systemd/"_s};
    return prefixes;
}

const QStringList &containerPathMarkers()
{
    // Searched for anywhere in the path. The last two have no closing slash, so "/lima" also
    // matches "/usr/bin/limactl".
    static const QStringList markers{u"/Docker.app/"_s,         u"/OrbStack.app/"_s, u"/Rancher Desktop.app/"_s,
                                     u"/Podman Desktop.app/"_s, u"/colima"_s,        u"/lima"_s};
    return markers;
}

const QStringList &containerProcessPrefixes()
{
    static const QStringList prefixes{u"com.docker"_s,   u"vpnkit"_s,  u"limactl"_s,     u"gvproxy"_s,
                                      u"OrbStack"_s,     u"rancher"_s, u"podman"_s,      u"rootlessport"_s,
                                      u"conmon"_s,       u"docker-proxy"_s, u"slirp4netns"_s, u"pasta"_s};
    return prefixes;
}

const QSet<QString> &localHostNames()
{
    // Written as the host part of an endpoint text is, so IPv6 addresses carry their brackets
    // here.
    static const QSet<QString> names{u"*"_s, u"0.0.0.0"_s, u"127.0.0.1"_s, u"[::]"_s, u"[::1]"_s, u"localhost"_s};
    return names;
}

const QSet<QString> &debuggerFlags()
{
    static const QSet<QString> flags{u"--inspect"_s, u"--inspect-brk"_s, u"--inspect-wait"_s, u"--inspect-port"_s};
    return flags;
}

const QSet<QString> &runnerNames()
{
    static const QSet<QString> names{u"tsx"_s, u"ts-node"_s, u"nodemon"_s, u"npm"_s,  u"npx"_s,   u"pnpm"_s,
                                     u"yarn"_s, u"bun"_s,    u"deno"_s,    u"uv"_s,   u"poetry"_s};
    return names;
}

const QStringList &serviceProcessPrefixes()
{
    // Entries must be lower case, because isService() lowers the command before comparing. As
    // prefixes they also cover longer names, such as "postgres" for "postgresql".
    static const QStringList prefixes{
        u"postgres"_s, u"mysqld"_s,  u"mariadbd"_s,  u"redis-server"_s, u"redis"_s,    u"mongod"_s,
        u"memcached"_s, u"adb"_s,    u"ollama"_s,    u"clickhouse"_s,   u"rabbitmq"_s, u"beam.smp"_s,
        u"epmd"_s,     u"minio"_s,   u"etcd"_s,      u"consul"_s,       u"nats-server"_s, u"influxd"_s,
        u"cockroach"_s, u"valkey"_s, u"dragonfly"_s, u"sqld"_s,         u"neo4j"_s};
    return prefixes;
}

const QStringList &serviceArgumentWords()
{
    static const QStringList words{u"elasticsearch"_s, u"neo4j"_s,    u"kafka"_s,
                                   u"zookeeper"_s,     u"rabbitmq"_s, u"cassandra"_s};
    return words;
}

const QStringList &runtimeNamePrefixes()
{
    static const QStringList prefixes{u"node"_s,  u"bun"_s,     u"deno"_s,     u"python"_s,   u"ruby"_s,
                                      u"php"_s,   u"java"_s,    u"dotnet"_s,   u"beam"_s,     u"hugo"_s,
                                      u"puma"_s,  u"uvicorn"_s, u"gunicorn"_s, u"next-server"_s, u"vite"_s,
                                      u"caddy"_s, u"nginx"_s,   u"httpd"_s};
    return prefixes;
}

const QList<QPair<QString, QString>> &serviceDisplayNames()
{
    // A service without an entry here, such as one starting with "rabbitmq", is shown under its
    // own command name.
    static const QList<QPair<QString, QString>> names{
        {u"postgres"_s, u"PostgreSQL"_s},   {u"mysqld"_s, u"MySQL"_s},        {u"mariadbd"_s, u"MariaDB"_s},
        {u"redis"_s, u"Redis"_s},           {u"valkey"_s, u"Valkey"_s},       {u"mongod"_s, u"MongoDB"_s},
        {u"memcached"_s, u"Memcached"_s},   {u"adb"_s, u"Android Debug Bridge"_s}, {u"ollama"_s, u"Ollama"_s},
        {u"clickhouse"_s, u"ClickHouse"_s}, {u"beam.smp"_s, u"Erlang"_s},     {u"epmd"_s, u"Erlang"_s},
        {u"minio"_s, u"MinIO"_s},           {u"etcd"_s, u"etcd"_s},           {u"consul"_s, u"Consul"_s},
        {u"nats-server"_s, u"NATS"_s},      {u"influxd"_s, u"InfluxDB"_s},    {u"cockroach"_s, u"CockroachDB"_s},
        {u"dragonfly"_s, u"Dragonfly"_s}};
    return names;
}

QList<LocalServer> servers(const QList<LocalListener> &listeners, const LocalServerProcess &process)
{
    // Keyed by "pid:port", the same text as LocalServer::id(), so a process listening on several
    // addresses with one port is listed once.
    QHash<QString, LocalServer> found;
    for (const LocalListener &listener : listeners) {
        if (listener.pid <= 0 || listener.endpoints.isEmpty())
            continue;
        // None is accepted: a process whose path cannot be read is then judged by its command name
        // alone.
        const std::optional<QString> path = process.path ? process.path(listener.pid) : std::nullopt;
        if (ignoredProcessNames().contains(listener.command) || (path && startsWithAny(*path, systemPathPrefixes())) ||
            isContainerInfrastructure(path, listener.command))
            continue;
        Facts facts(process, listener.pid);
        for (const QString &endpoint : listener.endpoints) {
            // The last colon is the one before the port, since an IPv6 host has colons of its own:
            // "[::1]:3000" splits into "[::1]" and "3000".
            const qsizetype colon = endpoint.lastIndexOf(u':');
            if (colon < 0)
                continue;
            const std::optional<qint64> port = LocalListeners::decimalNumber(QStringView(endpoint).sliced(colon + 1));
            if (!port || *port < 1024)
                continue;
            const QString hostText = endpoint.first(colon);
            const QString host = localHostNames().contains(hostText) ? u"localhost"_s : hostText;
            const QString key = QString::number(listener.pid) + u':' + QString::number(*port);
            const auto known = found.constFind(key);
            if (known != found.cend() && known->host == u"localhost"_s)
                continue;
            // Tested after the cheaper checks, so the arguments of a process without a qualifying
            // port are never read.
            if (isDebuggerPort(*port, facts.arguments()))
                continue;
            found.insert(key, LocalServer{
                                  .pid = listener.pid,
                                  .name = listener.command,
                                  .port = *port,
                                  .host = host,
                                  .path = path,
                                  .project = facts.project(),
                                  .script = scriptLabel(facts.arguments()),
                                  .isService = isService(listener.command, facts.arguments()),
                                  .identity = facts.identity(),
                              });
        }
    }
    QList<LocalServer> list = found.values();
    // The table's own order is arbitrary; sorting by id first keeps equal-ranked servers in one
    // order from scan to scan, so an unchanged system is never republished.
    std::sort(list.begin(), list.end(), [](const LocalServer &a, const LocalServer &b) {
        return std::pair(a.pid, a.port) < std::pair(b.pid, b.port);
    });
    // The sort must be stable: two processes on the same port with the same rank are equal to
    // precedes(), and only the order by pid from the first sort separates them.
    std::stable_sort(list.begin(), list.end(), precedes);
    return list;
}

QList<LocalServer> servers(QStringView lsofOutput, const LocalServerProcess &process)
{
    return servers(LocalListeners::parse(lsofOutput), process);
}

QList<LocalServer> scanDirect()
{
    return servers(LocalListeners::listening(), LocalServerProcess::live());
}

bool isContainerInfrastructure(const std::optional<QString> &path, const QString &command)
{
    // The path is tested first and is enough by itself, so a helper with an unlisted command name
    // is still caught when it runs from an engine's folder.
    if (path && containsAny(*path, containerPathMarkers()))
        return true;
    return startsWithAny(command, containerProcessPrefixes());
}

bool isDebuggerPort(qint64 port, const QStringList &arguments)
{
    // Starts at 1 because the first argument is the program name. All flags are looked at until
    // one matches, as a process may carry several.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument.startsWith(u"--remote-debugging-port"_s))
            return true;
        const qsizetype equals = argument.indexOf(u'=');
        // The whole text before "=" must be a known flag, so a longer option that merely begins
        // with "--inspect" does not count.
        if (!debuggerFlags().contains(equals < 0 ? argument : argument.first(equals)))
            continue;
        const QStringList pieces =
            (equals < 0 ? QString() : argument.sliced(equals + 1)).split(u':', Qt::SkipEmptyParts);
        const std::optional<qint64> given = pieces.isEmpty() ? std::nullopt : LocalListeners::decimalNumber(pieces.last());
        if (given.value_or(debuggerPort) == port)
            return true;
    }
    return false;
}

std::optional<QString> scriptLabel(const QStringList &arguments)
{
    QStringList names;
    // With "node /usr/bin/npm run dev" the names are "npm", "run" and "dev", and the label is "npm
    // run". With "node /app/.bin/vite --port 5173" they are "vite" and "5173", and as "vite" is no
    // runner the label is "vite".
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(u'-'))
            names.append(lastPathComponent(arguments[i]));
    }
    // An empty argument yields an empty first name, which gives no label. A name over the limit is
    // refused rather than cut; exactly 40 characters still pass.
    if (names.isEmpty() || names.first().isEmpty() || graphemeCount(names.first()) > labelLength)
        return std::nullopt;
    // If the second name is too long, the runner's name alone becomes the label.
    if (runnerNames().contains(names.first()) && names.size() > 1 && graphemeCount(names[1]) <= scriptLength)
        return names.first() + u' ' + names[1];
    return names.first();
}

bool isService(const QString &command, const QStringList &arguments)
{
    if (startsWithAny(command.toLower(), serviceProcessPrefixes()))
        return true;
    // Catches services that run inside a general runtime, where the command says only "java" but a
    // path such as "/opt/kafka/libs" appears in the arguments. The program name is searched as
    // well.
    return containsAny(arguments.join(u' ').toLower(), serviceArgumentWords());
}

bool isKnownRuntime(const QString &name)
{
    return startsWithAny(name.toLower(), runtimeNamePrefixes());
}

QString serviceDisplayName(const QString &name)
{
    const QString lower = name.toLower();
    for (const auto &[prefix, display] : serviceDisplayNames()) {
        // The first matching prefix wins, so "redis-server" becomes "Redis". An entry that is a
        // prefix of another would have to come after it.
        if (lower.startsWith(prefix))
            return display;
    }
    return name;
}

bool precedes(const LocalServer &a, const LocalServer &b)
{
    // Each step decides only when the two differ, which keeps this a valid ordering for the sort.
    // For example "node" on 8080 comes before an unknown program on 3000, and "postgres" on 5432
    // comes after both.
    if (a.isService != b.isService)
        return !a.isService;
    const bool aRuntime = isKnownRuntime(a.name);
    if (aRuntime != isKnownRuntime(b.name))
        return aRuntime;
    return a.port < b.port;
}

} // namespace kit::LocalServerScan
