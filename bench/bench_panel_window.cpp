#include "app/panel/window/KeyPanel.h"
#include "app/panel/window/VaviPanelController.h"
#include "app/shell/VaviAppIdentity.h"
#include "bench/EngineBench.h"
#include "bench/PanelBench.h"
#include "bench/PanelControllerBench.h"
#include "core/models/panel/VaviPanelFocus.h"
#include "core/records/store/MemoryKeyStore.h"
#include "core/records/store/VaviStore.h"
#include "kit/files/UserDefaults.h"
#include "platform/desktop/DesktopEntries.h"
#include "platform/fake/FakeAppActivator.h"
#include "platform/fake/FakeFrontmost.h"

#include <benchmark/benchmark.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;

// The floating panel's window. Memory: the application itself, started quietly (as at login)
// on an empty history, read from /proc after it settles, after the panel shortcut's first show
// and after 50 show/hide cycles; the budget after a quiet launch is 50 MB (no QML engine, no
// window before the first show). Time: `showPanel()` to the window's first drawn frame, for
// the first show (the window and its QML built) and for later shows, measured in this process
// over the real controller, view and an engine on an empty history.
//
// The panel is an X11 window: the program runs itself again inside a private virtual display
// (Xvfb) with a window manager, a session bus and a throwaway keyring, so it never touches the
// user's desktop, history or keyring.

namespace {

constexpr const char *insideVariable = "PELLMAR_BENCH_PANEL_WINDOW_INSIDE";
constexpr int cycles = 50;
// The shortcut that shows the panel, and hides it while shown, in the default settings.
const QString panelChord = u"super+ctrl+v"_s;

double megabytes(qint64 kilobytes)
{
    return static_cast<double>(kilobytes) / 1024.0;
}

// The resident set of a process, in kB; -1 when it cannot be read.
qint64 residentKilobytes(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return -1;
}

// Waits until the resident set stays within 256 kB for two seconds (or `seconds` pass).
qint64 settledKilobytes(qint64 pid, double seconds = 20)
{
    QElapsedTimer timer;
    timer.start();
    qint64 last = residentKilobytes(pid);
    QElapsedTimer steady;
    steady.start();
    while (timer.elapsed() < seconds * 1000) {
        enginebench::spinUntil([] { return false; }, 0.25);
        const qint64 now = residentKilobytes(pid);
        if (std::abs(now - last) > 256) {
            last = now;
            steady.restart();
        } else if (steady.elapsed() >= 2000) {
            break;
        }
    }
    return residentKilobytes(pid);
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(5000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// Whether the application's panel has reached the state a press of its shortcut asks for, as
// another client sees it: shown once the window is mapped and holds the focus, which is when
// the application takes the panel as in front; hidden once no window of it is mapped.
bool panelReached(bool shown)
{
    const QStringList mapped = run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Pellmar Clipboard$"_s})
                                   .split(u'\n', Qt::SkipEmptyParts);
    if (!shown)
        return mapped.isEmpty();
    const QString active = run(u"xdotool"_s, {u"getactivewindow"_s});
    return !active.isEmpty() && mapped.contains(active);
}

// Types the panel shortcut and waits until the panel has reached the state it asks for, so the
// next press finds the show or the hide complete however slowly a busy machine draws; the
// bound only ends a cycle that never comes.
bool pressChordUntil(bool shown)
{
    run(u"xdotool"_s, {u"key"_s, panelChord});
    return enginebench::spinUntil([shown] { return panelReached(shown); }, 60);
}

// The application as the session starts it at login: quiet, on a scratch history.
void applicationMemory(benchmark::State &state)
{
    QTemporaryDir scratch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DESKTOP_AUTOSTART_ID"_s, u"bench"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    for (const QString &kind : {u"data"_s, u"config"_s, u"cache"_s})
        environment.insert(u"XDG_%1_HOME"_s.arg(kind.toUpper()), scratch.path() + u'/' + kind);
    environment.remove(QString::fromLatin1(insideVariable));
    QProcess application;
    application.setProcessEnvironment(environment);
    application.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    application.start(QStringLiteral(PELLMAR_APP_BINARY), {});
    const QString name = app::VaviAppIdentity{}.busName();
    const auto owned = [&name] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value(); };
    if (!application.waitForStarted() || !enginebench::spinUntil(owned, 20)) {
        state.SkipWithError("the application did not start");
        return;
    }
    const auto pid = static_cast<qint64>(application.processId());
    for (auto _ : state) {
        state.counters["quiet_launch_MB"] = megabytes(settledKilobytes(pid));
        if (!pressChordUntil(true)) {
            state.SkipWithError("the panel shortcut did not show the panel");
            break;
        }
        state.counters["first_show_MB"] = megabytes(settledKilobytes(pid));
        int cycle = 1;
        bool cycled = pressChordUntil(false);
        for (; cycled && cycle < cycles; ++cycle)
            cycled = pressChordUntil(true) && pressChordUntil(false);
        if (!cycled) {
            std::fprintf(stderr, "bench_panel_window: cycle %d of %d did not happen\n", cycle, cycles);
            state.SkipWithError("a show/hide cycle did not happen");
            break;
        }
        state.counters["after_50_cycles_MB"] = megabytes(settledKilobytes(pid));
    }
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    application.waitForFinished(20000);
}

// The panel controller of the application over an engine on an empty history.
struct WindowFixture {
    QTemporaryDir scratch;
    std::shared_ptr<platform::FakePasteboard> pasteboard = std::make_shared<platform::FakePasteboard>();
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>(panelbench::corpusNow);
    std::unique_ptr<vavi::VaviEngine> engine;
    std::shared_ptr<platform::FakeFrontmost> front = std::make_shared<platform::FakeFrontmost>();
    std::unique_ptr<vavi::VaviPanelFocus> focus;
    kit::UserDefaults defaults = kit::UserDefaults::atPath(scratch.path() + u"/defaults.conf"_s);
    platform::DesktopEntries entries{{}, QLocale::c(), platform::DesktopEntries::FirstScan::atOnce,
                                     enginebench::timerScheduler()};
    std::unique_ptr<app::VaviPanelController> controller;

    WindowFixture()
    {
        auto keys = std::make_shared<vavi::MemoryKeyStore>(panelbench::benchKey);
        engine = enginebench::makeEngine(
            std::make_shared<vavi::VaviStore>(scratch.path() + u"/Pellmar Clipboard"_s, keys), pasteboard, clock);
        engine->openHistory();
        focus = std::make_unique<vavi::VaviPanelFocus>(front, std::make_shared<platform::FakeAppActivator>(),
                                                       enginebench::timerScheduler());
        controller = std::make_unique<app::VaviPanelController>(
            panelbench::controllerServices(*engine, *focus, defaults, entries, scratch.path(), clock));
    }

    // Milliseconds from `showPanel()` to the window's first frame; negative when none came.
    double showToFirstFrame()
    {
        QElapsedTimer timer;
        bool drawn = false;
        std::optional<QMetaObject::Connection> watch;
        const auto watchFrames = [&](app::KeyPanel *panel) {
            watch = QObject::connect(panel, &QQuickWindow::frameSwapped, panel, [&] { drawn = true; });
        };
        QMetaObject::Connection built;
        if (app::KeyPanel *panel = controller->panel())
            watchFrames(panel);
        else
            built = QObject::connect(controller.get(), &app::VaviPanelController::panelBuilt, watchFrames);
        timer.start();
        controller->showPanel();
        const bool came = enginebench::spinUntil([&] { return drawn; }, 20);
        const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        QObject::disconnect(built);
        if (watch)
            QObject::disconnect(*watch);
        return came ? elapsed : -1;
    }

    bool hideAndUnmap()
    {
        bool unmapped = false;
        const QMetaObject::Connection watch = QObject::connect(controller.get(), &app::VaviPanelController::panelUnmapped,
                                                               [&] { unmapped = true; });
        controller->hidePanel(vavi::VaviPanelFocus::Close::dismissed);
        const bool done = enginebench::spinUntil([&] { return unmapped; }, 10);
        QObject::disconnect(watch);
        return done;
    }
};

void showToFirstFrame(benchmark::State &state)
{
    WindowFixture fixture;
    for (auto _ : state) {
        const double first = fixture.showToFirstFrame();
        if (first < 0 || !fixture.hideAndUnmap()) {
            state.SkipWithError("the first show drew no frame");
            return;
        }
        state.counters["first_ms"] = first;
        panelbench::measureLaterShows(
            state, cycles, [&] { return fixture.showToFirstFrame(); }, [&] { return fixture.hideAndUnmap(); });
    }
}

const int registered = [] {
    benchmark::RegisterBenchmark("PanelWindow/ApplicationMemory", applicationMemory)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PanelWindow/ShowToFirstFrame", showToFirstFrame)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

int main(int argc, char **argv)
{
    const QByteArray scripts = PELLMAR_SCRIPTS_DIR;
    return enginebench::runBenchmarksOnVirtualDisplay("bench_panel_window", insideVariable,
                                                      {scripts + "/with-keyring", scripts + "/with-openbox"}, argc, argv);
}
