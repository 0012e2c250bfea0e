// The developer monitors' costs: one direct scan of a /proc of 2,000 processes holding 50,000
// descriptors, the recognition of 1,000 listeners, and the parse of 20,000 lines of lsof's field
// output.
#include "kit/widgets/dev/LocalListener.h"
#include "kit/widgets/dev/LocalServerScan.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int processCount = 2000;
constexpr int descriptorsPerProcess = 25;
// One process in twenty listens, on two sockets.
constexpr int listenerEvery = 20;

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A /proc of our own: the TCP tables and the processes' descriptor links, as the kernel shows
// them; the descriptors are pipes, files and sockets, a few of them listening.
QString makeProc(const QString &base)
{
    const QString proc = base + u"/proc"_s;
    QDir().mkpath(proc + u"/net"_s);
    QByteArray tcp = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";
    quint64 inode = 1000;
    for (int pid = 100; pid < 100 + processCount; ++pid) {
        const QString folder = proc + u'/' + QString::number(pid);
        QDir().mkpath(folder + u"/fd"_s);
        write(folder + u"/comm"_s, (pid % listenerEvery == 0 ? "node\n" : "worker\n"));
        for (int fd = 0; fd < descriptorsPerProcess; ++fd) {
            QString target = u"pipe:[%1]"_s.arg(++inode);
            if (fd % 5 == 0)
                target = u"/home/user/file-%1"_s.arg(fd);
            else if (fd % 5 == 1)
                target = u"socket:[%1]"_s.arg(inode);
            if (pid % listenerEvery == 0 && fd < 2) {
                target = u"socket:[%1]"_s.arg(inode);
                tcp += "   0: 0100007F:" + QByteArray::number(3000 + pid, 16).toUpper().rightJustified(4, '0') +
                       " 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 " +
                       QByteArray::number(inode) + " 1\n";
            }
            QFile::link(target, folder + u"/fd/"_s + QString::number(fd));
        }
    }
    write(proc + u"/net/tcp"_s, tcp);
    write(proc + u"/net/tcp6"_s, "  sl  local_address\n");
    return proc;
}

void scanProc(benchmark::State &state)
{
    // Scratch files live under the runtime folder, never in a shared temporary folder.
    QTemporaryDir base(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u"/bench-dev-XXXXXX"_s);
    const QString proc = makeProc(base.path());
    for (auto _ : state) {
        kit::ListenerScanCounts counts;
        QList<kit::LocalListener> listeners = kit::LocalListeners::listening(counts, proc);
        benchmark::DoNotOptimize(listeners);
        if (counts.descriptorCount != processCount * descriptorsPerProcess)
            state.SkipWithError("not every descriptor was read");
    }
    state.SetItemsProcessed(state.iterations() * processCount);
}
BENCHMARK(scanProc)->Unit(benchmark::kMillisecond);

void recognise(benchmark::State &state)
{
    QList<kit::LocalListener> listeners;
    for (int i = 0; i < 1000; ++i) {
        listeners.append({100 + i, i % 7 == 0 ? u"postgres"_s : u"node"_s,
                          {u"*:%1"_s.arg(3000 + i), u"[::1]:%1"_s.arg(3000 + i), u"127.0.0.1:%1"_s.arg(9229)}});
    }
    const kit::LocalServerProcess process{
        .path = [](qint32) { return std::optional(u"/usr/local/bin/node"_s); },
        .arguments = [](qint32) { return QStringList{u"node"_s, u"--inspect"_s, u"/w/app/node_modules/.bin/vite"_s}; },
        .project = [](qint32) { return std::optional(u"app"_s); },
        .identity = [](qint32) { return std::optional<kit::ProcessIdentity>(); },
    };
    for (auto _ : state) {
        QList<kit::LocalServer> servers = kit::LocalServerScan::servers(listeners, process);
        benchmark::DoNotOptimize(servers);
    }
    state.SetItemsProcessed(state.iterations() * listeners.size());
}
BENCHMARK(recognise)->Unit(benchmark::kMillisecond);

void parseLsof(benchmark::State &state)
{
    QString output;
    // Five lines a process.
    for (int i = 0; i < 20000 / 5; ++i)
        output += u"p%1\ncnode\nf%2\nn*:%3\nn[::1]:%3\n"_s.arg(100 + i).arg(i % 50).arg(1024 + i % 60000);
    for (auto _ : state) {
        QList<kit::LocalListener> listeners = kit::LocalListeners::parse(output);
        benchmark::DoNotOptimize(listeners);
    }
    state.SetBytesProcessed(state.iterations() * output.size() * qsizetype{sizeof(QChar)});
}
BENCHMARK(parseLsof)->Unit(benchmark::kMillisecond);

} // namespace
