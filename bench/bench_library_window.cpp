// The library window over a history of 10,000 copies (the search benchmark's corpus), in this
// process over the real controller, view and an engine opened on the sealed history:
//   first show → first frame   `show()` until the window's first drawn frame, the window and its
//                              QML built on the way (the budget is 400 ms in Release)
//   later show → first frame   after a close, the same window shown again (budget 50 ms)
//   RSS growth                 the resident set the first show adds, read after it settles
//   longest UI gap             the longest time the UI thread did not turn its event loop in
//                              the two seconds after the first show (budget 16 ms)
// The window is an X11 window: the program runs itself again inside a private virtual display
// (Xvfb) with a window manager and a session bus, so it never touches the user's desktop.
#include "app/library/window/LibraryWindowController.h"
#include "bench/EngineBench.h"
#include "bench/PanelBench.h"
#include "kit/files/UserDefaults.h"
#include "platform/UnavailableShareService.h"
#include "platform/fake/FakeWorkspace.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr const char *insideVariable = "PELLMAR_BENCH_LIBRARY_WINDOW_INSIDE";
constexpr int laterShows = 30;

double residentMegabytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024.0;
    }
    return -1;
}

// The longest stretch, in milliseconds, in which a timer due every millisecond did not run
// over `seconds` of the event loop: what the UI thread held it up by.
double longestGap(double seconds)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start(1);
    enginebench::spinUntil([] { return false; }, seconds);
    return static_cast<double>(longest) / 1e6;
}

struct WindowRig {
    panelbench::Fixture history;
    kit::UserDefaults defaults = kit::UserDefaults::atPath(history.scratch.path() + u"/defaults.conf"_s);
    QQmlApplicationEngine qml;
    platform::FakeWorkspace workspace;
    platform::UnavailableShareService sharing;
    std::unique_ptr<app::LibraryWindowController> controller;

    WindowRig()
    {
        if (!history.ready)
            return;
        controller = std::make_unique<app::LibraryWindowController>(app::LibraryWindowController::Services{
            .engine = *history.engine,
            .defaults = defaults,
            .scheduler = enginebench::timerScheduler(),
            .clock = history.clock,
            .calendar = vavi::Calendar{},
            .qmlEngine = [this]() -> QQmlEngine & { return qml; },
            .appearance = nullptr,
            .mainMenu = {},
            .frontmost = {},
            .ownPID = static_cast<qint32>(::getpid()),
            .watchActivations = {},
            .panelShown = {},
            .hidePanelForVavi = {},
            .showPanel = {},
            .addToStack = {},
            .activate = {},
            .hideOurWindows = {},
            .workspace = workspace,
            .sharing = sharing,
            .showSettings = {},
            .adopt = {},
            .scratchRoot = history.scratch.path() + u"/Quick Look"_s,
        });
    }

    // Milliseconds from `show()` to the window's first frame; negative when none came.
    double showToFirstFrame()
    {
        bool drawn = false;
        std::optional<QMetaObject::Connection> watch;
        const auto watchFrames = [&](QQuickWindow *window) {
            watch = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { drawn = true; });
        };
        QMetaObject::Connection built;
        if (QQuickWindow *window = controller->window())
            watchFrames(window);
        else
            built = QObject::connect(controller.get(), &app::LibraryWindowController::windowBuilt, watchFrames);
        QElapsedTimer timer;
        timer.start();
        controller->show();
        const bool came = enginebench::spinUntil([&] { return drawn; }, 20);
        const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        QObject::disconnect(built);
        if (watch)
            QObject::disconnect(*watch);
        return came ? elapsed : -1;
    }

    bool close()
    {
        controller->window()->close();
        return enginebench::spinUntil([&] { return !controller->window()->isExposed(); }, 10);
    }
};

void showToFirstFrame(benchmark::State &state)
{
    WindowRig fixture;
    if (!fixture.controller) {
        state.SkipWithError("the history of 10,000 copies did not open");
        return;
    }
    for (auto _ : state) {
        enginebench::spinUntil([] { return false; }, 1);
        const double before = residentMegabytes();
        const double first = fixture.showToFirstFrame();
        if (first < 0) {
            state.SkipWithError("the first show drew no frame");
            return;
        }
        state.counters["first_ms"] = first;
        state.counters["longest_ui_gap_ms"] = longestGap(2);
        state.counters["rss_growth_MB"] = residentMegabytes() - before;
        if (!fixture.close()) {
            state.SkipWithError("the window did not close");
            return;
        }
        panelbench::measureLaterShows(
            state, laterShows, [&] { return fixture.showToFirstFrame(); }, [&] { return fixture.close(); });
    }
}

const int registered = [] {
    benchmark::RegisterBenchmark("LibraryWindow/ShowToFirstFrame", showToFirstFrame)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

int main(int argc, char **argv)
{
    return enginebench::runBenchmarksOnVirtualDisplay("bench_library_window", insideVariable,
                                                      {QByteArray(PELLMAR_SCRIPTS_DIR) + "/with-openbox"}, argc, argv);
}
