// What each new copy costs the UI thread while the library lists ten texts of 0.9 MB each (five
// of short lines, five of one long line of words) above 200 short ones, in this process over the
// real controller, view and an engine opened on the sealed history:
//   open     the library window shown in the list layout, the ten large texts in view
//   closed   the same window after it was shown once and closed again
// For each of 20 copies made by another program (a short text), the UI thread's processor time
// from the copy until 0.7 s later (the copy read, kept, listed and drawn, and its save half a
// second later): the median and the largest (the budgets are 8 ms open and 1 ms closed, in
// Release). Nothing of the benchmark's own ticks on the UI thread meanwhile: it waits asleep.
// The window is an X11 window: the program runs itself again inside a private virtual display
// (Xvfb) with a window manager and a session bus, so it never touches the user's desktop. It is
// drawn in software, as the application draws on a display without direct rendering.
#include "app/library/window/LibraryWindowController.h"
#include "bench/BenchApplication.h"
#include "bench/EngineBench.h"
#include "bench/PanelBench.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "core/records/store/VaviStore.h"
#include "kit/files/UserDefaults.h"
#include "platform/fake/ScriptedKeyStore.h"
#include "tests/app/library/window/LibraryWindowParts.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr const char *insideVariable = "PELLMAR_BENCH_LIBRARY_COPIES_INSIDE";
constexpr int shortCopies = 200;
constexpr int largeCopies = 10;
constexpr qsizetype largeSize = 900'000;
constexpr int copiesMeasured = 20;
constexpr double secondsPerCopy = 0.7;
const QByteArray copiesKey(32, '\x2e');
constexpr kit::Date copiesNow{726000060.0};

double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs the event loop asleep between events until `done` or `seconds` pass, so that the UI
// thread's processor time meanwhile is the application's alone.
bool waitUntil(const std::function<bool()> &done, double seconds, int askEveryMs = 20)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(askEveryMs);
    while (!done()) {
        if (static_cast<double>(clock.elapsed()) > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// About `size` characters of words: lines of a dozen words, or one line of them.
QString wordText(qsizetype size, bool oneLine, int seed)
{
    static const QStringList words{u"copy"_s, u"library"_s, u"window"_s, u"paste"_s, u"history"_s,
                                   u"clipboard"_s, u"text"_s, u"word"_s, u"line"_s, u"caption"_s};
    QString text;
    text.reserve(size + 32);
    for (int i = seed; text.size() < size; ++i) {
        text += words.at(i % words.size());
        text += (i % 12 == 11 && !oneLine) ? u'\n' : u' ';
    }
    return text;
}

vavi::VaviLibrary copiesLibrary()
{
    vavi::VaviLibrary library;
    // Newest first: the large texts on top, where the list shows them.
    for (int i = 0; i < largeCopies + shortCopies; ++i) {
        const bool large = i < largeCopies;
        vavi::VaviItem::Content content;
        content.id = QUuid::createUuid();
        content.text = large ? wordText(largeSize, i % 2 == 1, i) : u"short copy %1 of the history"_s.arg(i);
        content.appID = u"org.example.Editor"_s;
        content.appName = u"Editor"_s;
        content.date = kit::Date{copiesNow.secondsSinceReference - 60.0 * (i + 1)};
        library.items.append(vavi::VaviItem::make(std::move(content)));
    }
    return library;
}

struct CopiesRig {
    QTemporaryDir scratch;
    std::shared_ptr<platform::FakePasteboard> pasteboard = std::make_shared<platform::FakePasteboard>();
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>(copiesNow);
    std::unique_ptr<vavi::VaviEngine> engine;
    kit::UserDefaults defaults = kit::UserDefaults::atPath(scratch.path() + u"/defaults.conf"_s);
    QQmlApplicationEngine qml;
    librarytest::WindowParts parts{[this]() -> QQmlEngine & { return qml; }};
    std::unique_ptr<app::LibraryWindowController> controller;
    int made = 0;

    CopiesRig()
    {
        const QString folder = scratch.path() + u"/Pellmar Clipboard"_s;
        {
            vavi::VaviStore writer(folder, std::make_shared<vavi::MemoryKeyStore>(copiesKey));
            if (!writer.saveNow(copiesLibrary()))
                return;
        }
        engine = enginebench::makeEngine(
            std::make_shared<vavi::VaviStore>(folder, std::make_shared<platform::ScriptedKeyStore>(copiesKey)),
            pasteboard, clock);
        engine->openHistory();
        if (!enginebench::spinUntil([&] { return engine->history().size() == largeCopies + shortCopies; }))
            return;
        controller = std::make_unique<app::LibraryWindowController>(
            parts.services(*engine, clock, enginebench::timerScheduler(), defaults, scratch.path()));
    }

    bool showAndSettle()
    {
        controller->show();
        QQuickWindow *window = controller->window();
        if (!window || !waitUntil([&] { return window->isExposed(); }, 20))
            return false;
        // The first rows' captions, the pictures and the detail pane come in the first seconds.
        waitUntil([] { return false; }, 2);
        return true;
    }

    // Makes one copy in another program and measures the UI thread until it is kept, listed
    // where the window follows the history, and saved; the processor time in milliseconds.
    double copyOnce()
    {
        const QString text = u"copy %1 made while the library holds the large texts"_s.arg(++made);
        clock->setNow(kit::Date{copiesNow.secondsSinceReference + made});
        enginebench::copyText(*pasteboard, text);
        const double before = threadCpuMilliseconds();
        engine->capture().checkPasteboard();
        const bool kept = waitUntil([&] { return engine->history().constFirst().text == text; }, 10);
        waitUntil([] { return false; }, secondsPerCopy, 250);
        const double spent = threadCpuMilliseconds() - before;
        // The copy goes again, unmeasured, so the next one finds the large texts where this one
        // did, at the top of the list.
        if (kept) {
            engine->edits().forget(engine->history().constFirst().id);
            waitUntil([] { return false; }, secondsPerCopy, 250);
        }
        return kept ? spent : -1;
    }
};

CopiesRig *rig()
{
    static CopiesRig *made = [] {
        CopiesRig &built = benchapp::keep(std::make_unique<CopiesRig>());
        return built.controller ? &built : nullptr;
    }();
    return made;
}

void addingCopies(benchmark::State &state)
{
    const bool open = state.range(0) == 1;
    CopiesRig *copies = rig();
    if (!copies || !copies->showAndSettle()) {
        state.SkipWithError("the library over the large texts could not be shown");
        return;
    }
    if (!open) {
        copies->controller->window()->close();
        waitUntil([&] { return !copies->controller->window()->isExposed(); }, 10);
    }
    std::vector<double> spent;
    for (auto _ : state) {
        for (int i = 0; i < copiesMeasured; ++i) {
            const double ms = copies->copyOnce();
            if (ms < 0) {
                state.SkipWithError("a copy was not kept");
                return;
            }
            spent.push_back(ms);
        }
    }
    state.counters["ui_cpu_per_copy_ms"] = panelbench::percentile(spent, 0.5);
    state.counters["ui_cpu_per_copy_max_ms"] = *std::max_element(spent.begin(), spent.end());
    copies->controller->window()->close();
}

const int registered = [] {
    benchmark::RegisterBenchmark("LibraryCopies/AddACopy", addingCopies)
        ->ArgName("open")
        ->Arg(1)
        ->Arg(0)
        ->Iterations(1)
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
    return enginebench::runBenchmarksOnVirtualDisplay("bench_library_copies", insideVariable,
                                                      {QByteArray(PELLMAR_SCRIPTS_DIR) + "/with-openbox"}, argc, argv);
}
