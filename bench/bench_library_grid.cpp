#include "app/library/window/LibraryUIState.h"
#include "bench/LibraryViewBench.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

// The library's grid page over 10,000 copies, 400 images among them, drawn in software
// offscreen: the first frame of the page, flicking through every card a frame per step (with
// the share of image cards that found their thumbnail decoded when drawn, on a second pass),
// and the rebuild when the window narrows by a column. Each step's time runs from the change to
// its frame drawn; the budget is one frame, 16 ms, at the 99th percentile (Release).

namespace {

struct GridFixture {
    app::LibraryUIState ui;
    librarybench::ViewFixture view{QUrl(u"qrc:/Pellmar/Library/LibraryGridPage.qml"_s), QSize(1000, 720),
                                   {{u"ui"_s, QVariant::fromValue<QObject *>(&ui)}}};
};

GridFixture &fixture()
{
    static GridFixture made;
    return made;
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
    GridFixture &made = fixture();
    if (!made.view.ready) {
        state.SkipWithError("the history or the grid could not be made");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(made.view.ready);
    state.counters["first_frame_ms"] = made.view.firstFrame;
}

void flicking(benchmark::State &state)
{
    GridFixture &made = fixture();
    if (!made.view.ready) {
        state.SkipWithError("the history or the grid could not be made");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const std::vector<double> pass = made.view.flick(240);
        times.insert(times.end(), pass.begin(), pass.end());
    }
    librarybench::report(state, times);

    // The second pass over pictures decoded on the first: how many show at once.
    made.view.view->setProperty("contentY", 0);
    made.view.frame();
    int shown = 0;
    int images = 0;
    const double height = made.view.view->property("contentHeight").toDouble();
    for (double y = 0; y < height; y += 240) {
        made.view.view->setProperty("contentY", y);
        QCoreApplication::processEvents();
        const auto [onScreen, all] = thumbnailsShown(made.view.root.get());
        shown += onScreen;
        images += all;
    }
    state.counters["thumbnail_hits"] = images > 0 ? static_cast<double>(shown) / images : 0;
}

void resizing(benchmark::State &state)
{
    GridFixture &made = fixture();
    if (!made.view.ready) {
        state.SkipWithError("the history or the grid could not be made");
        return;
    }
    std::vector<double> times;
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        times.push_back(made.view.step([&] { made.view.root->setWidth(narrow ? 800 : 1000); }));
    }
    librarybench::report(state, times);
}

const int registered = [] {
    benchmark::RegisterBenchmark("LibraryGrid/FirstFrame", firstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LibraryGrid/Flick", flicking)->Iterations(2)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LibraryGrid/Resize", resizing)->Iterations(20)->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

int main(int argc, char **argv)
{
    return librarybench::runOffscreen(argc, argv);
}
