// The library window over a history of 10,000 copies (the search benchmark's corpus), in this
// process over the real controller, view and an engine opened on the sealed history:
//   first show → first frame   `show()` until the window's first drawn frame, the window and its
//                              QML built on the way (the budget is 400 ms in Release), and
//                              the processor time it took, the whole process's and the UI
//                              thread's: steadier than the wall time on a busy machine
//   later show → first frame   after a close, the same window shown again (budget 50 ms)
//   RSS growth                 the resident set the first show adds, read after it settles
//   longest UI gap             the longest time the UI thread did not turn its event loop in
//                              the two seconds after the first show (budget 16 ms)
//   Down at 40 a second        200 presses of Down in the list, one every 25 ms as a held key
//                              repeats, posted to the window as the display's key events are:
//                              the process's processor time per press (budget 8 ms), and how
//                              long after the last press the list and the detail pane showed its
//                              selection (a backlog shows here)
//   layout switch              Ctrl+2 to the grid and Ctrl+1 back to the list, each from the
//                              key to the new layout's first frame (budget 100 ms)
//   wheel scrolling            a mouse wheel turned one notch every 16 ms for two seconds, down
//                              then up, over the list and over the grid: the longest time
//                              between two frames while the notches come (budget 50 ms with the
//                              machine's load average at 10), with the load it ran under
//   pasting a long line        Ctrl+V of one line of 300,000 characters into the editor of a
//                              short copy, then a letter typed after it: the longest time the
//                              UI thread did not turn its event loop from each key until the
//                              window rests, and the most of its own processor time in one such
//                              stretch (budget 50 ms)
// The window is an X11 window: the program runs itself again inside a private virtual display
// (Xvfb) with a window manager and a session bus, so it never touches the user's desktop. It is
// drawn in software, as the application draws on a display without direct rendering.
#include "app/library/detail/LibraryDetailModel.h"
#include "app/library/window/LibraryWindowController.h"
#include "bench/BenchApplication.h"
#include "bench/EngineBench.h"
#include "bench/PanelBench.h"
#include "bench/UiWatchdog.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "kit/files/UserDefaults.h"
#include "tests/app/library/window/LibraryWindowParts.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QWheelEvent>

#include <ctime>

#include <algorithm>
#include <functional>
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

// Processor time in milliseconds: the whole process's (every thread) or the calling thread's.
double cpuMilliseconds(clockid_t which)
{
    timespec now{};
    clock_gettime(which, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs the event loop, sleeping between events, until `done` or `seconds` pass; a timer wakes it
// every few milliseconds to ask. Unlike a spin it costs no processor time of its own, so what
// the process spends meanwhile is the window's.
bool waitUntil(const std::function<bool()> &done, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(4);
    while (!done()) {
        if (static_cast<double>(clock.elapsed()) > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A key press and its release, posted to `window` as the display's events arrive: queued, so
// that presses the window cannot keep up with wait their turn.
void postKey(QWindow *window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, modifiers));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
}

struct WindowRig {
    panelbench::Fixture history;
    kit::UserDefaults defaults = kit::UserDefaults::atPath(history.scratch.path() + u"/defaults.conf"_s);
    QQmlApplicationEngine qml;
    librarytest::WindowParts parts{[this]() -> QQmlEngine & { return qml; }};
    std::unique_ptr<app::LibraryWindowController> controller;

    WindowRig()
    {
        if (!history.ready)
            return;
        controller = std::make_unique<app::LibraryWindowController>(
            parts.services(*history.engine, history.clock, enginebench::timerScheduler(), defaults, history.scratch.path()));
    }

    // Milliseconds from `show()` to the window's first frame; negative when none came. The
    // processor time the process and its UI thread spent meanwhile go to `cpu` and `uiCpu`:
    // steadier than the wall time on a shared machine. Asked for them, it waits for the frame
    // asleep rather than spinning, so that the times hold only the window's work.
    double showToFirstFrame(double *cpu = nullptr, double *uiCpu = nullptr)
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
        const double cpuBefore = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double uiBefore = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        QElapsedTimer timer;
        timer.start();
        controller->show();
        const bool came = cpu ? waitUntil([&] { return drawn; }, 20) : enginebench::spinUntil([&] { return drawn; }, 20);
        const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (cpu)
            *cpu = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
        if (uiCpu)
            *uiCpu = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - uiBefore;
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

    // Counts the frames the shown window draws from now on.
    void countFrames()
    {
        QObject::connect(controller->window(), &QQuickWindow::frameSwapped, controller->window(), [this] {
            ++frames;
            lastFrameMs = enginebench::nowMs();
        });
    }

    // Waits until the window has drawn no frame for `quietMs` (an animation ended); false when
    // it never rests within `seconds`.
    bool settle(double quietMs = 300, double seconds = 30)
    {
        const double since = enginebench::nowMs();
        lastFrameMs = std::max(lastFrameMs, since);
        return waitUntil([&] { return enginebench::nowMs() - lastFrameMs >= quietMs; }, seconds);
    }

    app::LibraryDetailModel *detailPane() const
    {
        return qobject_cast<app::LibraryDetailModel *>(controller->property("detailPane").value<QObject *>());
    }

    int frames = 0;
    double lastFrameMs = 0;
};

// One window over the 10,000 copies, shown once in the list layout and kept for the benchmarks
// that press keys in it.
WindowRig *shownWindow()
{
    static WindowRig *made = [] {
        WindowRig &rig = benchapp::keep(std::make_unique<WindowRig>());
        if (!rig.controller || rig.showToFirstFrame() < 0)
            return static_cast<WindowRig *>(nullptr);
        rig.countFrames();
        // The pointer rests over the list, as a person's does while they press keys: the view
        // then looks for what lies under it after every change of the scene.
        QWindow *window = rig.controller->window();
        const QPointF over(window->width() * 0.45, window->height() * 0.5);
        QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseMove, over, window->mapToGlobal(over),
                                                            Qt::NoButton, Qt::NoButton, Qt::NoModifier));
        return &rig;
    }();
    return made;
}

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
        double cpu = 0;
        double uiCpu = 0;
        const double first = fixture.showToFirstFrame(&cpu, &uiCpu);
        if (first < 0) {
            state.SkipWithError("the first show drew no frame");
            return;
        }
        state.counters["first_ms"] = first;
        // What the first show cost the processor, every thread and the UI thread's own part;
        // waiting for the window manager costs neither.
        state.counters["first_cpu_ms"] = cpu;
        state.counters["first_ui_cpu_ms"] = uiCpu;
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

void pressingDown(benchmark::State &state)
{
    constexpr int presses = 200;
    constexpr double spacingMs = 25;
    WindowRig *rig = shownWindow();
    if (!rig) {
        state.SkipWithError("the window over 10,000 copies could not be shown");
        return;
    }
    vavi::VaviLibraryViewModel &model = rig->controller->model();
    app::LibraryDetailModel *detail = rig->detailPane();
    if (model.items().size() <= presses || !detail) {
        state.SkipWithError("the list holds too few copies");
        return;
    }
    QQuickWindow *window = rig->controller->window();
    std::vector<double> perPress;
    std::vector<double> uiPerPress;
    std::vector<double> caughtUp;
    std::vector<double> framesPerPress;
    for (auto _ : state) {
        model.setSelectedID(model.items().constFirst().id);
        if (!rig->settle()) {
            state.SkipWithError("the window did not come to rest");
            return;
        }
        const QUuid target = model.items().at(presses).id;
        const QString targetText = target.toString(QUuid::WithoutBraces).toUpper();
        const double cpuBefore = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double uiBefore = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        const int framesBefore = rig->frames;
        const double start = enginebench::nowMs();
        int sent = 0;
        // Each press is posted once its moment has come, however late the loop turns: a window
        // that falls behind meets the presses piled up, as it would a held key's.
        QTimer pacer;
        pacer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&pacer, &QTimer::timeout, [&] {
            const int due = std::min(presses, static_cast<int>((enginebench::nowMs() - start) / spacingMs) + 1);
            for (; sent < due; ++sent)
                postKey(window, Qt::Key_Down);
        });
        pacer.start(2);
        const double lastDue = start + (presses - 1) * spacingMs;
        const bool reached = waitUntil(
            [&] { return sent == presses && model.selectedID() == target && detail->itemID() == targetText; }, 60);
        pacer.stop();
        // The frame that shows the last selection, and any scrolling after it, belong to the
        // presses too.
        const bool rested = reached && rig->settle();
        if (!rested) {
            state.SkipWithError("the selection never reached the 200th copy");
            return;
        }
        const double shownAt = rig->lastFrameMs;
        perPress.push_back((cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore) / presses);
        uiPerPress.push_back((cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - uiBefore) / presses);
        caughtUp.push_back(shownAt - lastDue);
        framesPerPress.push_back(static_cast<double>(rig->frames - framesBefore) / presses);
    }
    state.counters["cpu_per_down_ms"] = panelbench::percentile(perPress, 0.5);
    state.counters["ui_cpu_per_down_ms"] = panelbench::percentile(uiPerPress, 0.5);
    // From the last press's moment to the last frame drawn for it; near the quick scroll's
    // length when the window keeps up, seconds when the presses piled up.
    state.counters["last_shown_after_ms"] = panelbench::percentile(caughtUp, 0.5);
    state.counters["frames_per_down"] = panelbench::percentile(framesPerPress, 0.5);
}

void switchingLayout(benchmark::State &state)
{
    WindowRig *rig = shownWindow();
    if (!rig) {
        state.SkipWithError("the window over 10,000 copies could not be shown");
        return;
    }
    QQuickWindow *window = rig->controller->window();
    std::vector<double> toGrid;
    std::vector<double> toList;
    std::vector<double> cpu;
    // Milliseconds from the key to the first frame that shows `layout`.
    const auto switchTo = [&](int key, const QString &layout, std::vector<double> &times) {
        if (!rig->settle())
            return false;
        const int framesBefore = rig->frames;
        const double cpuBefore = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double start = enginebench::nowMs();
        postKey(window, key, Qt::ControlModifier);
        bool switched = false;
        const bool drawn = waitUntil(
            [&] {
                switched = switched || rig->controller->detail() == layout;
                return switched && rig->frames > framesBefore && rig->lastFrameMs > start;
            },
            20);
        if (!drawn)
            return false;
        times.push_back(rig->lastFrameMs - start);
        cpu.push_back(cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore);
        return true;
    };
    for (auto _ : state) {
        if (!switchTo(Qt::Key_2, u"grid"_s, toGrid) || !switchTo(Qt::Key_1, u"list"_s, toList)) {
            state.SkipWithError("the layout did not switch");
            return;
        }
    }
    state.counters["to_grid_ms"] = panelbench::percentile(toGrid, 0.5);
    state.counters["to_list_ms"] = panelbench::percentile(toList, 0.5);
    state.counters["cpu_to_first_frame_ms"] = panelbench::percentile(cpu, 0.5);
}

// The one-minute load average of the machine, from the kernel: what the figures ran beside.
double loadAverage()
{
    QFile loads(u"/proc/loadavg"_s);
    if (!loads.open(QIODevice::ReadOnly))
        return -1;
    return loads.readAll().split(' ').constFirst().toDouble();
}

// The middle of the largest list or grid view the window shows: where a person turns the wheel.
QPointF overTheCopies(QQuickWindow *window)
{
    QQuickItem *largest = nullptr;
    std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (item->inherits("QQuickItemView")
            && (!largest || item->width() * item->height() > largest->width() * largest->height()))
            largest = item;
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(window->contentItem());
    if (!largest)
        return {window->width() * 0.45, window->height() * 0.5};
    return largest->mapToScene({largest->width() / 2, largest->height() / 2});
}

// A wheel notch at `over`, as the display delivers a mouse's: with the moment it was turned,
// from which the view works out how fast the wheel goes.
void postWheel(QWindow *window, QPointF over, int notches)
{
    auto wheel = std::make_unique<QWheelEvent>(over, window->mapToGlobal(over), QPoint(), QPoint(0, 120 * notches),
                                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    wheel->setTimestamp(static_cast<quint64>(enginebench::nowMs()));
    QCoreApplication::postEvent(window, wheel.release());
}

void wheelScrolling(benchmark::State &state)
{
    constexpr int notches = 125;
    constexpr double spacingMs = 16;
    const auto layout = state.range(0) == 0 ? vavi::VaviLibraryLayout::list : vavi::VaviLibraryLayout::grid;
    WindowRig *rig = shownWindow();
    if (!rig) {
        state.SkipWithError("the window over 10,000 copies could not be shown");
        return;
    }
    vavi::VaviLibraryViewModel &model = rig->controller->model();
    model.setLayout(layout);
    QQuickWindow *window = rig->controller->window();
    std::vector<double> longest;
    std::vector<double> loads;
    for (auto _ : state) {
        if (!rig->settle()) {
            state.SkipWithError("the window did not come to rest");
            return;
        }
        const QPointF over = overTheCopies(window);
        std::vector<double> frames;
        const QMetaObject::Connection watch = QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [&] { frames.push_back(enginebench::nowMs()); });
        const double start = enginebench::nowMs();
        int sent = 0;
        // Down for the first half, back up for the second; each notch posted once its moment
        // has come, so notches a slow window cannot keep up with pile up as a real wheel's do.
        QTimer pacer;
        pacer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&pacer, &QTimer::timeout, [&] {
            const int due = std::min(notches, static_cast<int>((enginebench::nowMs() - start) / spacingMs) + 1);
            for (; sent < due; ++sent)
                postWheel(window, over, sent < notches / 2 ? -1 : 1);
        });
        pacer.start(2);
        const bool turned = waitUntil([&] { return sent == notches; }, 60);
        pacer.stop();
        const double lastNotch = enginebench::nowMs();
        const bool rested = turned && rig->settle();
        QObject::disconnect(watch);
        if (!rested) {
            state.SkipWithError("the wheel's notches were not all delivered");
            return;
        }
        // Only the time while notches come counts: a view that reached its end, or that
        // rests afterwards, has nothing to draw.
        double gap = 0;
        double previous = start;
        for (double frame : frames) {
            if (frame > lastNotch + spacingMs)
                break;
            gap = std::max(gap, frame - previous);
            previous = frame;
        }
        longest.push_back(std::max(gap, lastNotch - previous));
        loads.push_back(loadAverage());
    }
    model.setLayout(vavi::VaviLibraryLayout::list);
    state.counters["longest_frame_gap_ms"] = *std::max_element(longest.begin(), longest.end());
    state.counters["median_longest_gap_ms"] = panelbench::percentile(longest, 0.5);
    state.counters["load_average"] = panelbench::percentile(loads, 0.5);
}

// The first visible item below `item` named `name` that edits text.
QQuickItem *textBoxNamed(QQuickItem *item, const QString &name)
{
    if (!item->isVisible())
        return nullptr;
    if (item->objectName() == name && item->property("textDocument").isValid())
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = textBoxNamed(child, name))
            return found;
    }
    return nullptr;
}

void pastingALongLine(benchmark::State &state)
{
    WindowRig *rig = shownWindow();
    if (!rig) {
        state.SkipWithError("the window over 10,000 copies could not be shown");
        return;
    }
    vavi::VaviLibraryViewModel &model = rig->controller->model();
    model.setLayout(vavi::VaviLibraryLayout::list);
    app::LibraryDetailModel *detail = rig->detailPane();
    QQuickWindow *window = rig->controller->window();
    // This process holds the clipboard, so the paste reads it without asking the display: what
    // is measured is the editor's part, not another program's answer.
    const QString line(300'000, u'a');
    QGuiApplication::clipboard()->setText(line);
    const QList<vavi::VaviItem> items = model.items();
    qsizetype next = 0;
    std::vector<double> paste;
    std::vector<double> pasteBusy;
    std::vector<double> letter;
    for (auto _ : state) {
        // Each round pastes into a short text copy of its own.
        while (next < items.size() && (items.at(next).kind != vavi::VaviKind::text || items.at(next).plainText().size() > 200))
            ++next;
        if (next == items.size() || !detail) {
            state.SkipWithError("the history holds too few short texts");
            return;
        }
        const vavi::VaviItem &copy = items.at(next++);
        model.setSelectedID(copy.id);
        const QString id = copy.id.toString(QUuid::WithoutBraces).toUpper();
        QQuickItem *box = nullptr;
        const bool shown = waitUntil([&] { return detail->itemID() == id && (box = textBoxNamed(window->contentItem(), u"editor"_s)); }, 20);
        if (!shown || !rig->settle()) {
            state.SkipWithError("the copy's editor was not shown");
            return;
        }
        box->forceActiveFocus();
        box->setProperty("cursorPosition", box->property("length"));

        enginebench::UiWatchdog watch;
        postKey(window, Qt::Key_V, Qt::ControlModifier);
        const bool pasted = waitUntil([&] { return textBoxNamed(window->contentItem(), u"piece"_s) != nullptr; }, 60);
        if (!pasted || !rig->settle()) {
            state.SkipWithError("the paste was not shown");
            return;
        }
        paste.push_back(static_cast<double>(watch.longestMilliseconds()));
        pasteBusy.push_back(watch.longestBusyMilliseconds());
        watch.restart();
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, u"x"_s));
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, u"x"_s));
        if (!rig->settle()) {
            state.SkipWithError("the window did not come to rest after the letter");
            return;
        }
        letter.push_back(static_cast<double>(watch.longestMilliseconds()));
    }
    state.counters["paste_longest_ui_gap_ms"] = *std::max_element(paste.begin(), paste.end());
    state.counters["paste_longest_ui_busy_ms"] = *std::max_element(pasteBusy.begin(), pasteBusy.end());
    state.counters["letter_after_longest_ui_gap_ms"] = *std::max_element(letter.begin(), letter.end());
}

const int registered = [] {
    benchmark::RegisterBenchmark("LibraryWindow/ShowToFirstFrame", showToFirstFrame)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LibraryWindow/Down200At40PerSecond", pressingDown)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LibraryWindow/LayoutSwitch", switchingLayout)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LibraryWindow/WheelScroll", wheelScrolling)
        ->ArgName("grid")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    // Last: the copies it pastes into stay long.
    benchmark::RegisterBenchmark("LibraryWindow/PasteALongLine", pastingALongLine)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

int main(int argc, char **argv)
{
    // As the application chooses on a display without direct rendering, and its short wait for
    // the next frame (app/shell); a renderer named outside stays.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    if (!qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "1");
    return enginebench::runBenchmarksOnVirtualDisplay("bench_library_window", insideVariable,
                                                      {QByteArray(PELLMAR_SCRIPTS_DIR) + "/with-openbox"}, argc, argv);
}
