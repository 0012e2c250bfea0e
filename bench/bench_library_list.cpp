#include "bench/LibraryViewBench.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

// The library's list column over 10,000 copies, 400 images among them, drawn in software
// offscreen: Down pressed 100 times (each move rebinds the rows whose fill or hairline
// changes and scrolls the new selection into view), and flicking through the whole list a
// frame per step. Each step's time runs from the change to its frame drawn; the budget is one
// frame, 16 ms, at the 99th percentile (Release).

namespace {

using ColumnFixture = librarybench::ViewFixture;
using librarybench::report;

ColumnFixture &fixture()
{
    static ColumnFixture &made = benchapp::keep(
        std::make_unique<ColumnFixture>(QUrl(u"qrc:/Pellmar/Library/LibraryListColumn.qml"_s), QSize(420, 720)));
    return made;
}

void pressingDown(benchmark::State &state)
{
    ColumnFixture &made = fixture();
    if (!made.ready) {
        state.SkipWithError("the history or the column could not be made");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        made.model->setSelectedID(made.model->items().constFirst().id);
        made.view->setProperty("contentY", 0);
        made.frame();
        state.ResumeTiming();
        for (int press = 0; press < 100; ++press)
            times.push_back(made.step([&] { made.model->moveSelection(1); }));
    }
    report(state, times);
}

void flicking(benchmark::State &state)
{
    ColumnFixture &made = fixture();
    if (!made.ready) {
        state.SkipWithError("the history or the column could not be made");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const std::vector<double> pass = made.flick(240);
        times.insert(times.end(), pass.begin(), pass.end());
    }
    report(state, times);
}

const int registered = [] {
    benchmark::RegisterBenchmark("LibraryList/Down100", pressingDown)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LibraryList/Flick", flicking)->Iterations(2)->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

int main(int argc, char **argv)
{
    return librarybench::runOffscreen(argc, argv);
}
