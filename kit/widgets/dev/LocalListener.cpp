/*
 * Finds the processes of the current user that listen on TCP. listening() maps socket inodes to
 * endpoints from the kernel's tables, then walks the descriptors of each process and looks their
 * inodes up in that map; the inode is the key that both sides share. viaLsof() builds the same
 * type of list by running lsof and handing its output to parse(). Processes can end during the
 * walk, so an entry that can no longer be read is skipped and does not fail the scan.
 */
#include "kit/widgets/dev/LocalListener.h"

#include "kit/widgets/dev/ContainerListing.h"
#include "kit/process/DevTool.h"
#include "kit/process/ProcFile.h"

#include <QByteArray>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kit::LocalListeners {

namespace {

// The TCP state of a listening socket in the kernel's tables.
constexpr QByteArrayView listenState = "0A";
// A table line or a small file of /proc is never longer than this; more is not read.
constexpr qsizetype largestProcFile = qsizetype{64} << 20;

std::optional<quint32> hexWord(QByteArrayView text)
{
    bool ok = false;
    const quint32 value = text.toByteArray().toUInt(&ok, 16);
    return ok ? std::optional(value) : std::nullopt;
}

// "0100007F:0BB8" of the IPv4 table, "00000000000000000000000001000000:1F90" of the IPv6 one:
// the address as the kernel's native 32-bit words, the port as a number.
std::optional<QString> endpointText(QByteArrayView local)
{
    // The first colon is the only one, since the tables write IPv6 addresses as 32 digits without
    // separators.
    const qsizetype colon = local.indexOf(':');
    if (colon < 0)
        return std::nullopt;
    const QByteArrayView address = local.first(colon);
    const std::optional<quint32> port = hexWord(local.sliced(colon + 1));
    if (!port || *port > 65535)
        return std::nullopt;
    QString host;
    if (address.size() == 8) {
        const std::optional<quint32> word = hexWord(address);
        if (!word)
            return std::nullopt;
        in_addr ipv4{};
        std::memcpy(&ipv4, &*word, sizeof(ipv4));
        std::array<char, INET_ADDRSTRLEN> text{};
        // A zero word is the wildcard address, written "*" as lsof writes it, so both ways of
        // listing agree.
        host = *word == 0 ? u"*"_s
                          : (::inet_ntop(AF_INET, &ipv4, text.data(), text.size()) ? QString::fromLatin1(text.data())
                                                                                     : u"?"_s);
    } else if (address.size() == 32) {
        in6_addr ipv6{};
        // Four words of eight digits, each restored like the IPv4 one.
        // "00000000000000000000000001000000:1F90" gives "[::1]:8080"; the brackets keep the
        // address apart from the port.
        for (int i = 0; i < 4; ++i) {
            const std::optional<quint32> word = hexWord(address.sliced(i * 8, 8));
            if (!word)
                return std::nullopt;
            std::memcpy(reinterpret_cast<char *>(&ipv6) + i * 4, &*word, 4);
        }
        std::array<char, INET6_ADDRSTRLEN> text{};
        if (IN6_IS_ADDR_UNSPECIFIED(&ipv6))
            host = u"*"_s;
        else
            host = u'[' +
                   (::inet_ntop(AF_INET6, &ipv6, text.data(), text.size()) ? QString::fromLatin1(text.data()) : u"?"_s) +
                   u']';
    } else {
        return std::nullopt;
    }
    return host + u':' + QString::number(*port);
}

// Listening sockets by inode, from the kernel's TCP tables.
QHash<quint64, QString> listeningSockets(const QString &proc)
{
    QHash<quint64, QString> sockets;
    for (const QString &table : {u"/net/tcp"_s, u"/net/tcp6"_s}) {
        const QByteArray text = readProcFile(QFile::encodeName(proc + table), largestProcFile);
        bool header = true;
        for (const QByteArray &line : text.split('\n')) {
            // std::exchange() returns true for the first line alone, the column titles, and clears
            // the flag in the same step.
            if (std::exchange(header, false) || line.isEmpty())
                continue;
            // The columns are padded with blanks; simplified() folds them so that the indexes
            // hold: 1 is the local address, 3 the state, 9 the inode.
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 10 || fields[3] != listenState)
                continue;
            bool ok = false;
            const quint64 inode = fields[9].toULongLong(&ok);
            const std::optional<QString> endpoint = endpointText(fields[1]);
            // A row that does not parse is left out alone; the rest of the table still counts.
            if (ok && inode != 0 && endpoint)
                sockets.insert(inode, *endpoint);
        }
    }
    return sockets;
}

// The process's open descriptors in ascending order.
QList<int> descriptors(const QByteArray &folder)
{
    QList<int> numbers;
    DIR *directory = ::opendir(folder.constData());
    // A process that has just ended, or whose folder may not be read, simply has no descriptors.
    if (!directory)
        return numbers;
    while (const dirent *entry = ::readdir(directory)) {
        bool ok = false;
        // "." and ".." drop out here because they are not numbers.
        const int number = QByteArray(entry->d_name).toInt(&ok);
        if (ok)
            numbers.append(number);
    }
    ::closedir(directory);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::optional<quint64> socketInode(const QByteArray &link)
{
    std::array<char, 64> target{};
    // readlink() adds no terminating zero, so `size` bounds the text. A descriptor that was closed
    // in the meantime fails here and gives none.
    const ssize_t size = ::readlink(link.constData(), target.data(), target.size() - 1);
    if (size <= 0)
        return std::nullopt;
    const QByteArrayView text(target.data(), size);
    if (!text.startsWith("socket:[") || !text.endsWith(']'))
        return std::nullopt;
    bool ok = false;
    // 8 is the length of "socket:[" and 9 adds the closing bracket: "socket:[12345]" has 14
    // characters, so 5 are taken from position 8. Empty brackets fail the conversion.
    const quint64 inode = text.sliced(8, text.size() - 9).toByteArray().toULongLong(&ok);
    return ok ? std::optional(inode) : std::nullopt;
}

std::optional<qint32> signedPid(QStringView text)
{
    const std::optional<qint64> value = decimalNumber(text);
    if (!value || *value < std::numeric_limits<qint32>::min() || *value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(*value);
}

} // namespace

QList<qint32> ownProcessIDs(const QString &proc)
{
    QList<qint32> pids;
    const uid_t me = ::getuid();
    DIR *directory = ::opendir(QFile::encodeName(proc).constData());
    if (!directory)
        return pids;
    while (const dirent *entry = ::readdir(directory)) {
        bool ok = false;
        // Names such as "self" or "net" fail the conversion; only the numbered folders stand for
        // processes.
        const qint32 pid = QByteArray(entry->d_name).toInt(&ok);
        if (!ok || pid <= 0)
            continue;
        struct stat info {};
        // The owner of the folder is taken as the owner of the process. A process that ended since
        // readdir() makes fstatat() fail and is left out.
        if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && info.st_uid == me)
            pids.append(pid);
    }
    ::closedir(directory);
    std::sort(pids.begin(), pids.end());
    return pids;
}

QList<LocalListener> listening(ListenerScanCounts &counts, const QString &proc)
{
    // The tables are read once, before the walk, so a socket opened later is missed until the next
    // call. Without listening sockets the costly walk is skipped.
    const QHash<quint64, QString> sockets = listeningSockets(proc);
    QList<LocalListener> found;
    if (sockets.isEmpty())
        return found;
    for (const qint32 pid : ownProcessIDs(proc)) {
        // The counts are added to and not reset, so a caller that reuses the object gets running
        // totals.
        ++counts.processCount;
        const QByteArray folder = QFile::encodeName(proc) + '/' + QByteArray::number(pid) + "/fd";
        QStringList endpoints;
        for (const int number : descriptors(folder)) {
            ++counts.descriptorCount;
            const std::optional<quint64> inode = socketInode(folder + '/' + QByteArray::number(number));
            if (!inode)
                continue;
            // Counts sockets of any kind; the lookup below picks out the listening TCP ones.
            ++counts.socketCount;
            const auto endpoint = sockets.constFind(*inode);
            // Two descriptors for one socket add its endpoint twice, and processes that share a
            // socket each list it.
            if (endpoint != sockets.cend())
                endpoints.append(*endpoint);
        }
        counts.endpointCount += endpoints.size();
        if (endpoints.isEmpty())
            continue;
        // The name is read last and only for a process that listens. Without a name the process is
        // dropped, although its endpoints have been counted.
        if (std::optional<QString> name = processName(pid, proc))
            found.append(LocalListener{pid, std::move(*name), std::move(endpoints)});
    }
    return found;
}

QList<LocalListener> listening()
{
    ListenerScanCounts counts;
    return listening(counts);
}

std::optional<QString> processName(qint32 pid, const QString &proc)
{
    QByteArray name = readProcFile(QFile::encodeName(proc) + '/' + QByteArray::number(pid) + "/comm", 64);
    // The kernel ends this file with a newline that is not part of the name.
    if (name.endsWith('\n'))
        name.chop(1);
    if (name.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(name);
}

QStringList lsofCandidates()
{
    return {u"/usr/bin/lsof"_s, u"/usr/sbin/lsof"_s};
}

std::optional<QList<LocalListener>> viaLsof()
{
    const std::optional<QString> tool = DevTool::firstExecutable(lsofCandidates());
    if (!tool)
        return std::nullopt;
    // -n and -P keep lsof from looking up host and port names, which could be slow and would
    // change the endpoint text. -F pcn prints process id, command and name on lines of their own,
    // each led by its letter, as parse() expects.
    const std::optional<DevTool::Run> run = DevTool::run(
        *tool, {u"-nP"_s, u"-iTCP"_s, u"-sTCP:LISTEN"_s, u"-F"_s, u"pcn"_s}, std::nullopt, std::nullopt, 15);
    if (!run)
        return std::nullopt;
    return parse(run->text());
}

std::optional<qint64> decimalNumber(QStringView text)
{
    QStringView digits = text;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-'))
        digits = digits.sliced(1);
    // The sign is set aside for this check only; the conversion reads the full text. "+7" gives 7,
    // while "", "-" and "7 " give none, as does a value beyond 64 bits.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QList<LocalListener> parse(QStringView lsofOutput)
{
    QList<LocalListener> found;
    LocalListener current;
    std::optional<QString> command;
    // `command` also marks an entry worth keeping: it is empty before the first "p" line, so that
    // line stores nothing, and a process without a "c" line is dropped.
    const auto finish = [&] {
        if (command) {
            current.command = *command;
            found.append(current);
        }
    };
    // The lines "p12", "cnode", "n*:3000" give process 12, command "node" and endpoint "*:3000".
    // The entry is stored only when the next "p" line or the end of the text shows that no more
    // names follow.
    for (const QString &line : ContainerListing::lines(lsofOutput)) {
        const QStringView value = QStringView(line).sliced(1);
        switch (line.front().unicode()) {
        case u'p':
            finish();
            // A process id that is no number or does not fit 32 bits becomes 0, and the entry is
            // kept. Resetting `command` stops the previous name from passing to this process.
            current = LocalListener{signedPid(value).value_or(0), {}, {}};
            command.reset();
            break;
        case u'c':
            command = value.toString();
            break;
        case u'n':
            // A name counts only after the command of its process; earlier ones are ignored.
            if (command)
                current.endpoints.append(value.toString());
            break;
        // Passes over other fields, such as the "f" lines that lsof adds for descriptors.
        default:
            break;
        }
    }
    // No "p" line follows the last process, so it is stored here.
    finish();
    return found;
}

} // namespace kit::LocalListeners
