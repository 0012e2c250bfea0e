#include "app/library/state/LibraryUIState.h"
#include "bench/LibraryViewBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Qt::StringLiterals;

// The library's grid page over the history corpus (10,000 copies, 500 pictures sealed beside
// them), drawn in software offscreen: the first frame of the page, flicking down through the first `flickFrames` frames
// a step of 240 points each (with the share of image cards that found their thumbnail decoded
// when drawn, on a second pass over the same stretch), and the rebuild when the window narrows
// by a column. Each step's time runs from the change to its frame drawn; the budget is one
// frame, 16 ms, at the 99th percentile (Release). The stretch is bounded so the run's length
// does not grow with the history: 400 frames pass some 2,000 cards and their day headers.

namespace {

constexpr int flickFrames = 400;
constexpr double flickStride = 240;

struct GridFixture {
    app::LibraryUIState ui;
    librarybench::ViewFixture view{QUrl(u"qrc:/Pellmar/Library/LibraryGridPage.qml"_s), QSize(1000, 720),
                                   {{u"ui"_s, QVariant::fromValue<QObject *>(&ui)}},
                                   panelbench::Pictures::sealed};
};

GridFixture &fixture()
{
    static GridFixture &made = benchapp::keep(std::make_unique<GridFixture>());
    return made;
}

// The fixture once made; none, with the benchmark skipped, when it could not be.
GridFixture *readyFixture(benchmark::State &state)
{
    GridFixture &made = fixture();
    if (made.view.ready)
        return &made;
    state.SkipWithError("the history or the grid could not be made");
    return nullptr;
}

// Image cards on screen that show their picture, and all image cards on screen.
std::pair<int, int> thumbnailsShown(QQuickItem *root)
{
    int shown = 0;
    int images = 0;
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (item->objectName() == u"photoSymbol"_s)
            ++images;
        if (item->objectName() == u"cardThumbnail"_s) {
            ++images;
            ++shown;
        }
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(root);
    return {shown, images};
}

void firstFrame(benchmark::State &state)
{
    GridFixture *ready = readyFixture(state);
    if (!ready)
        return;
    GridFixture &made = *ready;
    // The first frame was drawn as the fixture was made; its time is the row's time.
    for (auto _ : state)
        state.SetIterationTime(made.view.firstFrame / 1000);
    state.counters["first_frame_ms"] = made.view.firstFrame;
}

void flicking(benchmark::State &state)
{
    GridFixture *ready = readyFixture(state);
    if (!ready)
        return;
    GridFixture &made = *ready;
    std::vector<double> times;
    for (auto _ : state) {
        const std::vector<double> pass = made.view.flick(flickStride, flickFrames);
        times.insert(times.end(), pass.begin(), pass.end());
    }
    librarybench::report(state, times);

    // The second pass over pictures decoded on the first: how many show at once.
    made.view.view->setProperty("contentY", 0);
    made.view.frame();
    int shown = 0;
    int images = 0;
    const double height = made.view.view->property("contentHeight").toDouble();
    for (double y = 0; y < std::min(height, flickFrames * flickStride); y += flickStride) {
        made.view.view->setProperty("contentY", y);
        QCoreApplication::processEvents();
        const auto [onScreen, all] = thumbnailsShown(made.view.root.get());
        shown += onScreen;
        images += all;
    }
    state.counters["thumbnail_hits"] = images > 0 ? static_cast<double>(shown) / images : 0;
    state.counters["image_cards"] = images;
}

// A frame with nothing changed: what drawing the page and reading it back costs alone, the
// floor under every flicking step.
void stillFrame(benchmark::State &state)
{
    GridFixture *ready = readyFixture(state);
    if (!ready)
        return;
    GridFixture &made = *ready;
    std::vector<double> times;
    for (auto _ : state)
        times.push_back(made.view.step([] {}));
    librarybench::report(state, times);
}

void resizing(benchmark::State &state)
{
    GridFixture *ready = readyFixture(state);
    if (!ready)
        return;
    GridFixture &made = *ready;
    std::vector<double> times;
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        times.push_back(made.view.step([&] { made.view.root->setWidth(narrow ? 800 : 1000); }));
    }
    librarybench::report(state, times);
}

const int registered = [] {
    benchmark::RegisterBenchmark("LibraryGrid/FirstFrame", firstFrame)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LibraryGrid/StillFrame", stillFrame)->Iterations(50)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LibraryGrid/Flick", flicking)->Iterations(2)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LibraryGrid/Resize", resizing)->Iterations(20)->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

int main(int argc, char **argv)
{
    return librarybench::runOffscreen(argc, argv);
}
