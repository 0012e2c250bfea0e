// The settings window's first show, in this process over the real controller, context and view,
// with a history of 10,000 copies open behind it:
//   quiet launch → first frame     nothing of QML exists yet: the shared QML engine, the window
//                                  and its context (which makes the library's view model) are
//                                  built on the way (the budget is 300 ms in Release)
//   after the library → first frame the library window was shown first, so the QML engine and
//                                  the library's view model exist (budget 300 ms)
// Each case checks that no QML engine was made before its show. The window is an X11 window: the
// program runs itself again inside a private virtual display (Xvfb) with a window manager.
#include "app/library/window/LibraryWindowController.h"
#include "app/settings/window/SettingsWindowController.h"
#include "bench/EngineBench.h"
#include "bench/PanelBench.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "kit/files/UserDefaults.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeWorkspace.h"
#include "tests/app/library/window/LibraryWindowParts.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>


using namespace Qt::StringLiterals;

namespace {

constexpr const char *insideVariable = "PELLMAR_BENCH_SETTINGS_WINDOW_INSIDE";

struct SettingsRig {
    panelbench::Fixture history;
    kit::UserDefaults defaults = kit::UserDefaults::atPath(history.scratch.path() + u"/defaults.conf"_s);
    std::unique_ptr<QQmlApplicationEngine> qml;
    librarytest::WindowParts parts{[this]() -> QQmlEngine & { return engine(); }};
    platform::FakeWorkspace workspace;
    platform::FakeLoginItem loginItem;
    std::unique_ptr<app::LibraryWindowController> library;
    std::unique_ptr<app::SettingsWindowController> settings;

    QQmlEngine &engine()
    {
        if (!qml)
            qml = std::make_unique<QQmlApplicationEngine>();
        return *qml;
    }

    SettingsRig()
    {
        if (!history.ready)
            return;
        library = std::make_unique<app::LibraryWindowController>(
            parts.services(*history.engine, history.clock, enginebench::timerScheduler(), defaults, history.scratch.path()));
        settings = std::make_unique<app::SettingsWindowController>(app::SettingsWindowController::Services{
            .defaults = defaults,
            .qmlEngine = [this]() -> QQmlEngine & { return engine(); },
            .engine = history.engine.get(),
            .makeContext = [this] {
                return std::make_unique<app::SettingsContext>(app::SettingsContext::Services{
                    .library = &library->model(),
                    .version = u"1.0"_s,
                    .loginItem = loginItem,
                    .workspace = workspace,
                    .accessibilityOn = [] { return true; },
                });
            },
        });
    }

    // Milliseconds from `show()` to the window's first frame; negative when none came.
    template <typename Show>
    static double toFirstFrame(Show show, const std::function<QQuickWindow *()> &window)
    {
        bool drawn = false;
        QElapsedTimer timer;
        timer.start();
        show();
        QQuickWindow *shown = window();
        if (!shown)
            return -1;
        const QMetaObject::Connection watch =
            QObject::connect(shown, &QQuickWindow::frameSwapped, shown, [&] { drawn = true; });
        const bool came = enginebench::spinUntil([&] { return drawn; }, 20);
        const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        QObject::disconnect(watch);
        return came ? elapsed : -1;
    }
};

enum class Before { quietLaunch, libraryShown };

void firstShow(benchmark::State &state, Before before)
{
    SettingsRig rig;
    if (!rig.settings) {
        state.SkipWithError("the history of 10,000 copies did not open");
        return;
    }
    if (rig.qml) {
        state.SkipWithError("a QML engine existed before any window was shown");
        return;
    }
    if (before == Before::libraryShown) {
        if (SettingsRig::toFirstFrame([&] { rig.library->show(); }, [&] { return rig.library->window(); }) < 0) {
            state.SkipWithError("the library window drew no frame");
            return;
        }
        enginebench::spinUntil([] { return false; }, 1);
    }
    for (auto _ : state) {
        const double first =
            SettingsRig::toFirstFrame([&] { rig.settings->show(); }, [&] { return rig.settings->window(); });
        if (first < 0) {
            state.SkipWithError("the settings window drew no frame");
            return;
        }
        state.counters["first_ms"] = first;
    }
}

const int registered = [] {
    benchmark::RegisterBenchmark("SettingsWindow/QuietLaunchToFirstFrame", firstShow, Before::quietLaunch)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SettingsWindow/AfterLibraryToFirstFrame", firstShow, Before::libraryShown)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

int main(int argc, char **argv)
{
    return enginebench::runBenchmarksOnVirtualDisplay("bench_settings_window", insideVariable,
                                                      {QByteArray(PELLMAR_SCRIPTS_DIR) + "/with-openbox"}, argc, argv);
}
