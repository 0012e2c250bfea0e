// The real application over a history of 10,000 copies (87 MB of texts and links, 500 sealed
// images: bench/HistoryCorpus), measured from outside as a person at the desktop meets it:
//   quiet_start_to_idle_ms   the quiet start (as at login: no window) until the process went idle,
//                            by the side-by-side harness's own rule (appwatch::idleAfterStart): the
//                            start of the first 300 ms in which its CPU grew by less than 1 ms +
//                            2 % of the span, with at most 1 ms in the second after
//   quiet_start_cpu_ms       the CPU time the process spent until then
//   idle_cpu_ms_per_s        CPU per second over 10 s with nothing happening, and
//   idle_wakeups_per_s       the context switches of all its threads per second over those 10 s
//   rss_ready_MB             VmRSS after those 10 s
//   shortcut_first_draw_ms   the panel shortcut (Super+Ctrl+V typed through XTest) until the
//                            first drawing into one of the application's windows, first show
//   rss_panel_open_MB        VmRSS once the open panel has settled
//   rss_panel_closed_MB      VmRSS half a second after the panel has gone, just before the
//                            library's shortcut: what the panel's views keep once hidden
//   keystroke_first_frame_p50_ms
//                            a letter typed into the search field until the first drawing into
//                            the panel after it: the frame Qt Quick drew in software, as the X
//                            server received it
//   keystroke_settle_p50_ms, keystroke_settle_p90_ms
//                            the same letter until the last drawing into the panel, other than
//                            the caret's blinking, before a second without any: the list has
//                            settled (appwatch::typeKey, as in the side-by-side harness)
//   keystroke_cpu_ms         the median CPU the process spent per letter, until it settled
//   library_first_draw_ms    the panel hidden by its shortcut, the library's shortcut
//                            (Super+Alt+Ctrl+V) until the first drawing into one of the
//                            application's windows: the library window's first frame, its QML
//                            built on the way
//   library_settle_ms, library_cpu_ms
//                            the same shortcut until 100 ms without a drawing, and the CPU the
//                            process spent meanwhile
//   rss_library_open_MB      VmRSS once the library window has settled
//   quit_gone_ms             SIGTERM until the process is gone, with the library open
// Like the side-by-side harness it makes a new copy before the first show and types the harness's
// words, one in each of four shows, so that the keystroke figures of both are over the same keys;
// unlike it, it does not time the later shows or the new copy's reads.
// The keystrokes are typed and timed by the same code as in the side-by-side harness (bench/peer),
// and the application runs pinned to the same two cores as there, so that both see one cost.
// CPU comes from /proc/<pid>/stat (utime + stime, which keeps what ended threads spent) and the
// nanosecond runtimes in /proc/<pid>/task/*/schedstat; memory from /proc/<pid>/status.
//
// Drawings are seen through the X DAMAGE extension: the program listens for the windows created
// on the root window (SubstructureNotify), puts a damage object in raw-rectangle mode on each, and
// counts a damage event as the application's when its window's WM_CLASS or WM_NAME names
// Pellmar. Qt draws the panel with no background for the server to paint, so the first damage
// after the shortcut is the panel's first frame, whether Qt Quick put it there through GLX or
// through images. What happens inside the process per keystroke (model, list, frames, against
// the target of a few milliseconds) is measured in process by bench_panel_keystroke, and the
// shortcut's road to the first frame by bench_panel_hotkey; this program sees the sum, the X
// server's drawing of the damaged region and the event loop between keys included.
//
// It types real keys and starts the application, so it never runs on the desktop it was started
// from: it runs itself again inside its own virtual display (Xvfb), session bus, throwaway
// gnome-keyring and openbox, and writes the sealed history, its key (in that keyring, where the
// application reads it) and settings that keep 10,000 copies into a private HOME and XDG tree.
//
// usage: [PELLMAR_BENCH_CORES=2,3] bench_app_history [--benchmark_repetitions=3]
// Each repetition starts the application afresh on the same history; with repetitions Google
// Benchmark also prints the median of every figure.
#include "app/shell/VaviAppIdentity.h"
#include "bench/AppWatch.h"
#include "bench/BenchApplication.h"
#include "bench/EngineBench.h"
#include "bench/HistoryCorpus.h"
#include "core/records/settings/VaviSettingsStore.h"
#include "core/records/store/VaviStore.h"
#include "kit/system/BundleInfo.h"
#include "kit/system/LaunchReason.h"
#include "platform/keyring/LoginKeychainKeyStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr const char *insideVariable = "PELLMAR_BENCH_APP_HISTORY_INSIDE";
constexpr double idleSeconds = 10;
constexpr double settleQuietMs = 100;
// The cores the side-by-side harness pins both programs to, unless PELLMAR_BENCH_CORES names
// others (a shared machine whose first cores are kept for another run).
QString pinnedCores()
{
    const QString named = qEnvironmentVariable("PELLMAR_BENCH_CORES");
    return named.isEmpty() ? u"0,1"_s : named;
}

using appwatch::altLeft;
using appwatch::controlLeft;
using appwatch::letterV;
using appwatch::superLeft;
using appwatch::typedWords;

using enginebench::nowMs;

using appwatch::cpuBetween;
using appwatch::percentile;
using appwatch::ProcessSample;
using appwatch::sample;

// The private HOME and XDG tree the history is written into and the application reads from.
struct PrivateHome {
    QTemporaryDir root;
    QString failure;

    PrivateHome()
    {
        for (const char *kind : {"DATA", "CONFIG", "CACHE", "STATE"}) {
            const QString folder = root.path() + u'/' + QString::fromLatin1(kind).toLower();
            QDir().mkpath(folder);
            const QByteArray variable = QByteArray("XDG_") + kind + "_HOME";
            qputenv(variable.constData(), QFile::encodeName(folder));
        }
        qputenv("HOME", QFile::encodeName(root.path()));
        const app::VaviAppIdentity identity = app::VaviAppIdentity::from(kit::BundleInfo::compiledIn());
        // Keep every copy, whatever its age: the default limits would prune the history at start.
        vavi::VaviSettings settings;
        settings.retention = vavi::VaviRetention::unlimited;
        settings.maxItems = historycorpus::itemCount;
        vavi::VaviSettingsStore::standard().save(settings);
        auto keys = std::make_shared<platform::LoginKeychainKeyStore>(identity.keychainService(),
                                                                      QString(app::VaviAppIdentity::keychainAccount));
        vavi::VaviStore store(identity.storageFolder(), keys);
        if (auto written = historycorpus::write(store); !written)
            failure = written.error();
    }
};

PrivateHome &privateHome()
{
    static PrivateHome home;
    return home;
}

void realApplication(benchmark::State &state)
{
    if (!privateHome().failure.isEmpty()) {
        state.SkipWithError(qPrintable(privateHome().failure));
        return;
    }
    appwatch::XWatch x("pellmar");
    if (!x.ready()) {
        state.SkipWithError("no X display with XTest and DAMAGE");
        return;
    }
    for (auto _ : state) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Started as the session starts it at login: quietly.
        environment.insert(QString(kit::launch::autostartVariable), u"bench"_s);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.remove(QString::fromLatin1(insideVariable));
        QProcess application;
        application.setProcessEnvironment(environment);
        application.setProcessChannelMode(QProcess::ForwardedChannels);
        const double started = nowMs();
        // taskset runs the application in its own process, so the pid is the application's.
        application.start(u"taskset"_s,
                          {u"-c"_s, pinnedCores(), QStringLiteral(PELLMAR_APP_BINARY)});
        if (!application.waitForStarted()) {
            state.SkipWithError("the application did not start");
            return;
        }
        const auto pid = static_cast<qint64>(application.processId());
        // The run's end measures the quit; a run that failed before it ends the application here.
        const auto stop = qScopeGuard([&] {
            if (application.state() == QProcess::NotRunning)
                return;
            ::kill(static_cast<pid_t>(pid), SIGTERM);
            application.waitForFinished(20000);
        });

        const std::optional<ProcessSample> idleFrom = appwatch::idleAfterStart(
            pid, started, x, [&application] { return application.state() == QProcess::Running; });
        if (!idleFrom) {
            state.SkipWithError("the application never went idle");
            return;
        }
        state.counters["quiet_start_to_idle_ms"] = idleFrom->at - started;
        state.counters["quiet_start_cpu_ms"] = idleFrom->cpuMs;

        // Nothing happening.
        const ProcessSample idleStart = sample(pid);
        x.pump(idleSeconds * 1000);
        const ProcessSample idleEnd = sample(pid);
        const double idleMs = idleEnd.at - idleStart.at;
        state.counters["idle_cpu_ms_per_s"] = cpuBetween(idleStart, idleEnd) / (idleMs / 1000);
        state.counters["idle_wakeups_per_s"] =
            static_cast<double>(idleEnd.switches - idleStart.switches) / (idleMs / 1000);
        state.counters["rss_ready_MB"] = static_cast<double>(idleEnd.residentKb) / 1024;

        // A new copy from another program before the first show, as in the side-by-side harness:
        // the panel then shows, and its search looks through, a history that changed since start.
        x.ownClipboard("a new copy for the peer harness");
        x.pump(3000);

        // The panel shortcut, first show.
        const double pressed = nowMs();
        if (!x.type({superLeft, controlLeft, letterV})) {
            state.SkipWithError("the panel shortcut has no keys on this display");
            return;
        }
        const std::optional<double> firstDrawing = x.nextDrawing(30);
        if (!firstDrawing) {
            state.SkipWithError("the panel shortcut drew nothing");
            return;
        }
        state.counters["shortcut_first_draw_ms"] = *firstDrawing - pressed;
        x.lastDrawingBeforeQuiet(1000, 20);
        state.counters["rss_panel_open_MB"] = static_cast<double>(sample(pid).residentKb) / 1024;

        // Letters into the search field as the side-by-side harness types them: a word of its own
        // in each show, the first show's and then each later one's, the panel closed between
        // shows as a user closes it (the first Escape clears the search, the second hides).
        std::vector<double> firstFrames;
        std::vector<double> settles;
        std::vector<double> cpus;
        for (std::size_t word = 0; word < typedWords.size(); ++word) {
            if (word > 0) {
                for (int press = 0; press < 2; ++press) {
                    x.type({appwatch::escape});
                    x.lastDrawingBeforeQuiet(500, 10);
                }
                x.type({superLeft, controlLeft, letterV});
                if (!x.nextDrawing(30)) {
                    state.SkipWithError("a later panel shortcut drew nothing");
                    return;
                }
                x.lastDrawingBeforeQuiet(settleQuietMs, 20);
            }
            for (const QChar letter : typedWords.at(word)) {
                const appwatch::Keystroke key = appwatch::typeKey(x, pid, static_cast<xcb_keysym_t>(letter.unicode()),
                                                                  appwatch::keySettleQuietMs);
                firstFrames.push_back(key.firstFrameMs);
                settles.push_back(key.settledMs);
                cpus.push_back(key.cpuMs);
            }
        }
        state.counters["keystroke_first_frame_p50_ms"] = percentile(firstFrames, 0.5);
        state.counters["keystroke_settle_p50_ms"] = percentile(settles, 0.5);
        state.counters["keystroke_settle_p90_ms"] = percentile(settles, 0.9);
        state.counters["keystroke_cpu_ms"] = percentile(cpus, 0.5);

        // The library's shortcut, first show, once the panel has gone.
        x.type({superLeft, controlLeft, letterV});
        x.lastDrawingBeforeQuiet(500, 20);
        const ProcessSample beforeLibrary = sample(pid);
        state.counters["rss_panel_closed_MB"] = static_cast<double>(beforeLibrary.residentKb) / 1024;
        if (!x.type({superLeft, altLeft, controlLeft, letterV})) {
            state.SkipWithError("the library shortcut has no keys on this display");
            return;
        }
        const std::optional<double> libraryDrawing = x.nextDrawing(30);
        if (!libraryDrawing) {
            state.SkipWithError("the library shortcut drew nothing");
            return;
        }
        state.counters["library_first_draw_ms"] = *libraryDrawing - beforeLibrary.at;
        const std::optional<double> librarySettled = x.lastDrawingBeforeQuiet(settleQuietMs, 20);
        const ProcessSample libraryOpen = sample(pid);
        state.counters["library_settle_ms"] = librarySettled.value_or(*libraryDrawing) - beforeLibrary.at;
        state.counters["library_cpu_ms"] = cpuBetween(beforeLibrary, libraryOpen);
        state.counters["rss_library_open_MB"] = static_cast<double>(libraryOpen.residentKb) / 1024;

        const double asked = nowMs();
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        if (application.waitForFinished(20000))
            state.counters["quit_gone_ms"] = nowMs() - asked;
    }
}

const int registered = [] {
    benchmark::RegisterBenchmark("AppHistory/RealApplication", realApplication)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return 0;
}();

// Runs this program again inside its own virtual display, session bus, keyring and window
// manager; the scripts stop what they started when it ends.
int runInsideVirtualDisplay(int argc, char **argv)
{
    for (const QString &tool :
         {u"xvfb-run"_s, u"dbus-run-session"_s, u"openbox"_s, u"gnome-keyring-daemon"_s, u"taskset"_s}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            std::fprintf(stderr, "bench_app_history: skipped, it needs %s (scripts/install-deps)\n",
                         qPrintable(tool));
            return 0;
        }
    }
    ::setenv(insideVariable, "1", 1);
    const QByteArray scripts = PELLMAR_SCRIPTS_DIR;
    const QByteArray keyring = scripts + "/with-keyring";
    const QByteArray openbox = scripts + "/with-openbox";
    std::vector<const char *> command{"xvfb-run", "-a", "-s", "-screen 0 1280x800x24", "dbus-run-session", "--",
                                      keyring.constData(), openbox.constData()};
    for (int index = 0; index < argc; ++index)
        command.push_back(argv[index]);
    command.push_back(nullptr);
    ::execvp(command.front(), const_cast<char *const *>(command.data()));
    std::perror("bench_app_history: xvfb-run");
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet(insideVariable))
        return runInsideVirtualDisplay(argc, argv);
    return benchapp::run(argc, argv, benchapp::Kind::core);
}
