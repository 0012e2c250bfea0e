// The panel shortcut and the paste as the person feels them, on an X display with a window
// manager and another application in front, over a history of 10,000 copies:
//   chord → first frame   Super+Ctrl+V typed through XTest until the panel's first frame is up
//   chord → faded in      … until the frame where the cards have finished fading in
//   Return → Ctrl+V       Return typed into the open panel until the other application sees Ctrl+V
//   keystroke → settled   a letter typed into the open panel's search field until the first frame
//                         drawn after the search took it, and the process's CPU for the keystroke
// The first show builds the window and its views; it is reported apart from the later ones,
// with the resident set before it and a second after it.
// It types real keys, so it never runs on the desktop it was started from: it starts again inside
// its own virtual display (Xvfb), session bus and openbox through xvfb-run; without those it says
// so and measures nothing.
#include "app/panel/window/KeyPanel.h"
#include "app/panel/window/PanelEvents.h"
#include "app/panel/window/VaviPanelController.h"
#include "app/shell/VaviApp.h"
#include "app/shell/VaviHotKeys.h"
#include "app/shell/VaviSystemFront.h"
#include "bench/BenchApplication.h"
#include "bench/EngineBench.h"
#include "bench/PanelBench.h"
#include "bench/PanelControllerBench.h"
#include "core/models/panel/VaviPanelFocus.h"
#include "core/capture/VaviPaster.h"
#include "core/records/store/MemoryKeyStore.h"
#include "core/records/store/VaviStore.h"
#include "platform/fake/FakeClock.h"
#include "platform/desktop/DesktopEntries.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/x11/clipboard/SystemPasteboard.h"
#include "platform/x11/WorkspaceActivator.h"
#include "platform/x11/X11FrontApps.h"
#include "platform/x11/keys/X11PasteChords.h"
#include "platform/x11/keys/XInputModifierMonitor.h"
#include "platform/x11/XTestAccessibilityTrust.h"
#include "platform/x11/keys/XTestPasteTyper.h"
#include "platform/x11/XcbConnection.h"
#include "platform/x11/keys/XcbHotKeys.h"

#include <benchmark/benchmark.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int showRounds = 40;
constexpr int pasteRounds = 40;
constexpr int typingRounds = 4;

constexpr xcb_keysym_t superLeft = 0xffeb;
constexpr xcb_keysym_t controlLeft = 0xffe3;
constexpr xcb_keysym_t letterV = 0x0076;
constexpr xcb_keysym_t returnKey = 0xff0d;

using enginebench::nowMs;

// Presses keys through XTest on a connection of its own, as another program's keyboard would.
class XTestKeys {
public:
    XTestKeys() : m_symbols(xcb_key_symbols_alloc(m_connection.get())) {}
    ~XTestKeys() { xcb_key_symbols_free(m_symbols); }
    XTestKeys(const XTestKeys &) = delete;
    XTestKeys &operator=(const XTestKeys &) = delete;

    // Presses the keys in order and releases them in reverse; false when one has no keycode.
    bool chord(std::initializer_list<xcb_keysym_t> keysyms)
    {
        std::vector<xcb_keycode_t> codes;
        for (const xcb_keysym_t keysym : keysyms) {
            xcb_keycode_t *found = xcb_key_symbols_get_keycode(m_symbols, keysym);
            if (!found || found[0] == XCB_NO_SYMBOL) {
                std::free(found);
                return false;
            }
            codes.push_back(found[0]);
            std::free(found);
        }
        for (const xcb_keycode_t code : codes)
            xcb_test_fake_input(m_connection.get(), XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        for (auto code = codes.rbegin(); code != codes.rend(); ++code)
            xcb_test_fake_input(m_connection.get(), XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(m_connection.get());
        return true;
    }

private:
    platform::XcbConnection m_connection;
    xcb_key_symbols_t *m_symbols;
};

// The other application: the test helper that prints each key press reaching its window.
class Target {
public:
    bool start()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { read(); });
        m_process.start(QCoreApplication::applicationDirPath() + u"/panel_hotkey_target"_s, {});
        if (!m_process.waitForStarted(5000))
            return false;
        return enginebench::spinUntil([&] { return m_window != 0; }, 10);
    }
    ~Target()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    qint32 pid() const { return static_cast<qint32>(m_process.processId()); }
    // When Ctrl+V last reached the window.
    double lastPasteChord() const { return m_lastPasteChord; }

private:
    void read()
    {
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (line.startsWith(u"ready "_s))
                m_window = line.mid(6).toUInt(nullptr, 16);
            else if (line.startsWith(u"key 76 "_s))
                m_lastPasteChord = nowMs();
        }
    }

    QProcess m_process;
    quint32 m_window = 0;
    double m_lastPasteChord = 0;
};

// The running application's panel road: the hot keys, the focus keeper and the paster over the
// X server, the engine opened on the benchmark's sealed history, the panel controller and its
// key, click and effect handling.
struct Road {
    QTemporaryDir scratch;
    platform::XcbHotKeys keySource;
    platform::XInputModifierMonitor modifierSource;
    app::VaviHotKeys hotKeys{keySource, modifierSource};
    platform::DesktopEntries entries{{}, QLocale::c(), platform::DesktopEntries::FirstScan::atOnce,
                                     enginebench::timerScheduler()};
    std::shared_ptr<platform::X11FrontApps> apps =
        std::make_shared<platform::X11FrontApps>([this] { return entries.current(); });
    std::shared_ptr<vavi::VaviPanelFocus> focus;
    platform::XTestAccessibilityTrust trust;
    // The corpus's own clock: its copies are dated days before it, so a time word typed into
    // the search ("yesterday") finds the copies it would find on the day they were made.
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>(panelbench::corpusNow);
    std::unique_ptr<vavi::VaviEngine> engine;
    kit::UserDefaults defaults = kit::UserDefaults::atPath(scratch.path() + u"/defaults.conf"_s);
    platform::X11PasteChords chords;
    platform::FakeWorkspace workspace;
    std::unique_ptr<app::VaviPanelController> panel;
    std::unique_ptr<app::PanelEvents> events;
    bool ready = false;

    Road()
    {
        const QString folder = scratch.path() + u"/Pellmar Clipboard"_s;
        {
            vavi::VaviStore writer(folder, std::make_shared<vavi::MemoryKeyStore>(panelbench::benchKey));
            if (!writer.saveNow(makeBenchLibrary(panelbench::itemCount)))
                return;
        }
        auto system = std::make_shared<app::VaviSystemFront>(
            apps, [](const QWindow &window) { return qobject_cast<const app::KeyPanel *>(&window) != nullptr; });
        focus = std::make_shared<vavi::VaviPanelFocus>(system, std::make_shared<platform::WorkspaceActivator>(apps),
                                                       enginebench::timerScheduler());
        auto pasteboard = std::make_shared<platform::SystemPasteboard>(QGuiApplication::clipboard());
        vavi::VaviEngine::Seams seams;
        seams.pasteboard = pasteboard;
        seams.paster = std::make_shared<vavi::VaviPaster>(
            pasteboard, std::make_shared<platform::XTestPasteTyper>(), focus, [this] { return trust.isTrusted(); },
            app::VaviApp::pasteDelay, u"app.orlanthe.vavi.bench"_s, enginebench::timerScheduler());
        seams.store = std::make_shared<vavi::VaviStore>(folder, std::make_shared<vavi::MemoryKeyStore>(panelbench::benchKey));
        seams.clock = clock;
        seams.scheduler = &enginebench::timerScheduler();
        seams.frontApp = [apps = apps] { return apps->frontmost(); };
        seams.appName = [](const QString &) { return std::optional<QString>(); };
        engine = std::make_unique<vavi::VaviEngine>(std::move(seams));
        engine->updateSettings([](vavi::VaviSettings &settings) {
            settings.retention = vavi::VaviRetention::unlimited;
            settings.maxItems = panelbench::itemCount;
        });
        engine->setSavesInBackground(true);
        engine->capture().setDetectsLargeCopiesInBackground(true);
        engine->openHistory();
        if (!enginebench::spinUntil([&] { return engine->history().size() == panelbench::itemCount; }))
            return;

        panel = std::make_unique<app::VaviPanelController>(
            panelbench::controllerServices(*engine, *focus, defaults, entries, scratch.path(), clock));
        events = std::make_unique<app::PanelEvents>(*panel, [this]() -> QWindow * { return panel->panel(); },
                                                    app::PanelEvents::Services{
                                                        .pointer = modifierSource,
                                                        .pasteChords = chords,
                                                        .workspace = workspace,
                                                        .resetTap = [this] { hotKeys.resetTap(); },
                                                        .showSettings = {},
                                                        .scheduler = enginebench::timerScheduler(),
                                                    });
        hotKeys.onPress = [this](app::VaviHotKeys::Which which) {
            if (which == app::VaviHotKeys::Which::panel)
                panel->showPanel();
        };
        hotKeys.apply(engine->settings());
        ready = hotKeys.isRegistered(app::VaviHotKeys::Which::panel);
    }

    ~Road()
    {
        hotKeys.onPress = nullptr;
        events.reset();
        panel.reset();
        engine.reset();
    }
};

// The frames the panel's window puts up after a mark: the first, and the first with the cards
// fully faded and grown in.
class Frames {
public:
    explicit Frames(app::VaviPanelController &panel) : m_panel(panel)
    {
        QObject::connect(&panel, &app::VaviPanelController::panelBuilt, [this](app::KeyPanel *window) { follow(window); });
        if (app::KeyPanel *window = panel.panel())
            follow(window);
    }

    void mark()
    {
        m_first = 0;
        m_faded = 0;
        m_frames.clear();
    }
    double first() const { return m_first; }
    double faded() const { return m_faded; }
    // The first frame swapped at or after `moment`; 0 while there is none.
    double firstAfter(double moment) const
    {
        const auto found = std::find_if(m_frames.cbegin(), m_frames.cend(), [&](double at) { return at >= moment; });
        return found == m_frames.cend() ? 0 : *found;
    }

private:
    void follow(app::KeyPanel *window)
    {
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            const double now = nowMs();
            m_frames.push_back(now);
            if (m_first == 0)
                m_first = now;
            const QQuickItem *root = m_panel.rootView();
            const QQuickItem *column = root ? root->findChild<QQuickItem *>(u"cardColumn"_s) : nullptr;
            if (m_faded == 0 && column && column->opacity() >= 1.0 && column->scale() >= 1.0)
                m_faded = now;
        });
    }

    app::VaviPanelController &m_panel;
    double m_first = 0;
    double m_faded = 0;
    std::vector<double> m_frames;
};

struct World {
    std::unique_ptr<Target> target;
    std::unique_ptr<Road> road;
    std::unique_ptr<Frames> frames;
    std::unique_ptr<XTestKeys> keys;
    std::string problem;
};

World &world()
{
    static World &instance = benchapp::keep(std::make_unique<World>());
    return instance;
}

bool prepare(World &w)
{
    if (w.road)
        return w.problem.empty();
    w.target = std::make_unique<Target>();
    if (!w.target->start()) {
        w.problem = "the other application (panel_hotkey_target) did not come up";
        return false;
    }
    w.road = std::make_unique<Road>();
    if (!w.road->ready) {
        w.problem = "the history did not open or the panel shortcut could not be grabbed";
        return false;
    }
    w.frames = std::make_unique<Frames>(*w.road->panel);
    w.keys = std::make_unique<XTestKeys>();
    return true;
}

// The resident set of this process in MB, from /proc; 0 when it cannot be read.
double residentMegabytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return static_cast<double>(line.mid(6).trimmed().split(' ').constFirst().toLongLong()) / 1024.0;
    }
    return 0;
}

// Puts the other application in front with the panel gone from the screen.
bool targetInFront(World &w)
{
    Road &road = *w.road;
    if (road.panel->isShown())
        road.panel->hidePanel(vavi::VaviPanelFocus::Close::dismissed);
    if (!enginebench::spinUntil([&] { return !road.panel->panel() || !road.panel->panel()->isVisible(); }, 5))
        return false;
    if (road.apps->frontmostPID() != w.target->pid())
        platform::WorkspaceActivator(road.apps).activate(vavi::VaviTargetApp{.pid = w.target->pid()});
    // Qt hears that this application lost the front a while after the server says so; heard
    // after the next show, it would close that panel as if the person had left it.
    return enginebench::spinUntil(
        [&] {
            return road.apps->frontmostPID() == w.target->pid() &&
                   QGuiApplication::applicationState() != Qt::ApplicationActive;
        },
        5);
}

// Types the panel shortcut and waits for the cards to have faded in; false when they do not.
bool chordUntilFaded(World &w, double &started)
{
    w.frames->mark();
    started = nowMs();
    if (!w.keys->chord({superLeft, controlLeft, letterV}))
        return false;
    return enginebench::spinUntil([&] { return w.frames->faded() != 0; }, 5);
}

// What an opened panel must have before a round goes on.
enum class Needs { frames, keyboard };

// Opens the panel over the other application with its shortcut. A try the panel does not
// survive (it never faded in, or never took the keyboard) is counted in `missed` and made again,
// twice at most.
bool openOverTarget(World &w, Needs needs, double &started, int &missed)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (targetInFront(w) && chordUntilFaded(w, started) &&
            (needs == Needs::frames || enginebench::spinUntil(
                                           [&] { return QGuiApplication::focusWindow() == w.road->panel->panel(); }, 5)))
            return true;
        ++missed;
    }
    return false;
}

void BM_PanelShortcutToFrame(benchmark::State &state)
{
    World &w = world();
    if (!prepare(w)) {
        state.SkipWithError(w.problem.c_str());
        return;
    }
    std::vector<double> firstFrames, fadedIn;
    double firstShowFrame = 0, firstShowFaded = 0;
    bool first = w.road->panel->panel() == nullptr;
    int missed = 0;
    // The memory the first show adds: the QML engine, the views, fonts and pictures.
    const double residentReady = residentMegabytes();
    double residentOpen = 0;
    for (auto _ : state) {
        for (int round = 0; round < showRounds; ++round) {
            double started = 0;
            if (!openOverTarget(w, Needs::frames, started, missed)) {
                state.SkipWithError("the panel did not come up on its shortcut");
                return;
            }
            const double frame = w.frames->first() - started, faded = w.frames->faded() - started;
            if (first) {
                firstShowFrame = frame;
                firstShowFaded = faded;
                first = false;
                enginebench::spinUntil([] { return false; }, 1);
                residentOpen = residentMegabytes();
                continue;
            }
            firstFrames.push_back(frame);
            fadedIn.push_back(faded);
        }
    }
    targetInFront(w);
    state.counters["first_show_frame_ms"] = firstShowFrame;
    state.counters["first_show_faded_ms"] = firstShowFaded;
    state.counters["ready_MB"] = residentReady;
    state.counters["first_show_open_MB"] = residentOpen;
    state.counters["frame_p50_ms"] = panelbench::percentile(firstFrames, 0.5);
    state.counters["frame_p99_ms"] = panelbench::percentile(firstFrames, 0.99);
    state.counters["faded_p50_ms"] = panelbench::percentile(fadedIn, 0.5);
    state.counters["faded_p99_ms"] = panelbench::percentile(fadedIn, 0.99);
    state.counters["shows"] = static_cast<double>(firstFrames.size());
    state.counters["missed"] = missed;
}
BENCHMARK(BM_PanelShortcutToFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReturnToPasteAtTarget(benchmark::State &state)
{
    World &w = world();
    if (!prepare(w)) {
        state.SkipWithError(w.problem.c_str());
        return;
    }
    std::vector<double> times;
    int missed = 0;
    for (auto _ : state) {
        for (int round = 0; round < pasteRounds; ++round) {
            double opened = 0;
            if (!openOverTarget(w, Needs::keyboard, opened, missed)) {
                state.SkipWithError("the panel did not take the keyboard on its shortcut");
                return;
            }
            const double before = w.target->lastPasteChord();
            const double started = nowMs();
            if (!w.keys->chord({returnKey}) ||
                !enginebench::spinUntil([&] { return w.target->lastPasteChord() != before; }, 5)) {
                state.SkipWithError("Return did not paste into the other application");
                return;
            }
            times.push_back(w.target->lastPasteChord() - started);
        }
    }
    targetInFront(w);
    state.counters["p50_ms"] = panelbench::percentile(times, 0.5);
    state.counters["p99_ms"] = panelbench::percentile(times, 0.99);
    state.counters["max_ms"] = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    state.counters["pastes"] = static_cast<double>(times.size());
    state.counters["missed_shows"] = missed;
}
BENCHMARK(BM_ReturnToPasteAtTarget)->Iterations(1)->Unit(benchmark::kMillisecond);

// The CPU time of this process, all threads, in milliseconds.
double processCpuMs()
{
    timespec spent{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return static_cast<double>(spent.tv_sec) * 1e3 + static_cast<double>(spent.tv_nsec) / 1e6;
}

// Waits for `done` like enginebench::spinUntil, but sleeping between events instead of polling,
// so the process's CPU time counts only its own work; false after `seconds`.
bool sleepUntil(const std::function<bool()> &done, double seconds)
{
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // A timer may fire a little early: it is armed again for what is left.
        if (!wake.isActive())
            wake.start(static_cast<int>(deadline.remainingTime()) + 1);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Types `text` into the freshly opened panel one key at a time: each key is timed from its
// press until the first frame drawn after the search took it (the list and the rest of the
// panel redrawn), and charged the CPU the process spent from the press until things went
// quiet a while after it, the work the keystroke queued included.
void typeIntoPanel(World &w, const QString &text, std::vector<double> &settled, std::vector<double> &cpu)
{
    app::VaviPanelController &panel = *w.road->panel;
    vavi::VaviPanelModel &model = panel.model();
    // A key has settled at the first frame after the search it started was announced. Every
    // search is announced, also one whose rows come out as they were, which changes no row.
    double searched = 0;
    const QMetaObject::Connection watch =
        QObject::connect(&model.search(), &vavi::PanelSearchSession::resultsChanged, [&searched] { searched = nowMs(); });
    for (qsizetype length = 1; length <= text.size(); ++length) {
        const QString expected = text.first(length);
        const auto reached = [&] {
            return model.search().timeWordToken() == expected || model.search().timeWordToken() + u' ' == expected;
        };
        w.frames->mark();
        searched = 0;
        const double cpuBefore = processCpuMs();
        const double started = nowMs();
        const char16_t letter = text.at(length - 1).unicode();
        if (!w.keys->chord({static_cast<xcb_keysym_t>(letter)}) ||
            !sleepUntil([&] { return reached() && searched != 0 && w.frames->firstAfter(searched) != 0; }, 5)) {
            settled.push_back(-1);
            continue;
        }
        settled.push_back(w.frames->firstAfter(searched) - started);
        // Whatever the keystroke left queued (later frames, pictures, the preview) runs now.
        sleepUntil([] { return false; }, 0.25);
        cpu.push_back(processCpuMs() - cpuBefore);
    }
    QObject::disconnect(watch);
}

void BM_KeystrokeToSettledList(benchmark::State &state)
{
    World &w = world();
    if (!prepare(w)) {
        state.SkipWithError(w.problem.c_str());
        return;
    }
    std::vector<double> settled, cpu;
    int missed = 0;
    for (auto _ : state) {
        for (int round = 0; round < typingRounds; ++round) {
            for (const QString &text : {u"invoice"_s, u"yesterday invoice"_s, u"paste"_s}) {
                double opened = 0;
                if (!openOverTarget(w, Needs::keyboard, opened, missed)) {
                    state.SkipWithError("the panel did not take the keyboard on its shortcut");
                    return;
                }
                enginebench::spinUntil([] { return false; }, 0.3);
                typeIntoPanel(w, text, settled, cpu);
            }
        }
    }
    targetInFront(w);
    const auto lost = std::count(settled.cbegin(), settled.cend(), -1.0);
    std::erase(settled, -1.0);
    state.counters["settled_p50_ms"] = panelbench::percentile(settled, 0.5);
    state.counters["settled_p90_ms"] = panelbench::percentile(settled, 0.9);
    state.counters["settled_max_ms"] = settled.empty() ? 0 : *std::max_element(settled.begin(), settled.end());
    state.counters["cpu_p50_ms"] = panelbench::percentile(cpu, 0.5);
    state.counters["cpu_p90_ms"] = panelbench::percentile(cpu, 0.9);
    state.counters["keystrokes"] = static_cast<double>(settled.size());
    state.counters["unsettled"] = static_cast<double>(lost);
    state.counters["missed_shows"] = missed;
}
BENCHMARK(BM_KeystrokeToSettledList)->Iterations(1)->Unit(benchmark::kMillisecond);

// Runs this program again inside its own virtual display, session bus and window manager.
int runOnOwnDisplay(char **argv)
{
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    const bool tools = !QStandardPaths::findExecutable(u"xvfb-run"_s).isEmpty() &&
                       !QStandardPaths::findExecutable(u"dbus-run-session"_s).isEmpty() &&
                       !QStandardPaths::findExecutable(u"openbox"_s).isEmpty();
    if (!tools) {
        std::fprintf(stderr, "bench_panel_hotkey: skipped: xvfb-run, dbus-run-session or openbox is missing to make "
                             "its own display\n");
        return 0;
    }
    // Marks the second start, which runs inside.
    qputenv("PELLMAR_BENCH_OWN_DISPLAY", "1");
    std::vector<const char *> arguments{"xvfb-run", "-a", "-s", "-screen 0 1280x800x24", "dbus-run-session", "--",
                                        PELLMAR_SOURCE_DIR "/scripts/with-openbox", self.constData()};
    for (char **argument = argv + 1; *argument; ++argument)
        arguments.push_back(*argument);
    arguments.push_back(nullptr);
    ::execvp("xvfb-run", const_cast<char *const *>(arguments.data()));
    std::perror("bench_panel_hotkey: xvfb-run");
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("PELLMAR_BENCH_OWN_DISPLAY")) {
        QCoreApplication probe(argc, argv);
        return runOnOwnDisplay(argv);
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_panel_hotkey: skipped: the virtual display did not come up\n");
        return 0;
    }
    // The panel's window needs the real display; Xvfb has no GPU, so the scene graph renders
    // in software on the UI thread, as the frame times then say.
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The world goes before the application object: its members in reverse order, keys first.
    return benchapp::run(argc, argv, benchapp::Kind::gui);
}
