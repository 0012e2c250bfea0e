#include "bench/BenchApplication.h"
#include "bench/EngineBench.h"
#include "bench/PanelBench.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/models/panel/PanelSearchSession.h"
#include "core/texts/VaviPanelText.h"
#include "core/models/panel/VaviPanelModel.h"
#include "platform/fake/ScriptedKeyStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using namespace vavi;

// What the panel does on each keystroke over a history of 10,000 copies (the search
// benchmark's corpus, in a real engine opened from a sealed store): every write of the query
// while "invoice" and then "yesterday invoice" are typed one character at a time, each running
// the search, rebuilding the rows and their list model and settling the selection. The budget
// is one frame, 16 ms, at the 99th percentile. Also timed: the refreshes the model queues when
// the engine takes a new copy while the panel is open.

namespace {

using panelbench::Fixture;
using panelbench::percentile;
using panelbench::report;

Fixture &fixture()
{
    static Fixture &made = benchapp::keep(std::make_unique<Fixture>());
    return made;
}

// Types `text` one character at a time, timing each write of the query, from an empty field.
void typing(benchmark::State &state, const QString &text)
{
    Fixture &made = fixture();
    if (!made.ready) {
        state.SkipWithError("the history could not be written or opened");
        return;
    }
    VaviPanelModel &model = *made.model;
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        model.search().setQuery(QString());
        model.search().setTimeWord(std::nullopt);
        state.ResumeTiming();
        for (qsizetype length = 1; length <= text.size(); ++length) {
            QElapsedTimer keystroke;
            keystroke.start();
            model.search().setQuery(model.search().query() + text.at(length - 1));
            times.push_back(static_cast<double>(keystroke.nsecsElapsed()) / 1e6);
        }
        benchmark::DoNotOptimize(model.search().rows());
    }
    report(state, times);
    state.counters["results"] = static_cast<double>(model.search().results().size());
}

// A copy arrives while the panel shows the whole history: every refresh it queued runs.
void engineChange(benchmark::State &state)
{
    Fixture &made = fixture();
    if (!made.ready) {
        state.SkipWithError("the history could not be written or opened");
        return;
    }
    VaviPanelModel &model = *made.model;
    model.search().setQuery(QString());
    model.search().setTimeWord(std::nullopt);
    std::vector<double> single;
    std::vector<double> queued;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        enginebench::copyText(*made.pasteboard, u"copy %1 made while the panel is open"_s.arg(++round));
        made.engine->capture().checkPasteboard();
        state.ResumeTiming();
        QElapsedTimer all;
        all.start();
        QCoreApplication::processEvents();
        queued.push_back(static_cast<double>(all.nsecsElapsed()) / 1e6);

        QElapsedTimer one;
        one.start();
        model.search().refresh(VaviPanelModel::KeepSelection::yes);
        single.push_back(static_cast<double>(one.nsecsElapsed()) / 1e6);
    }
    report(state, queued);
    state.counters["one_refresh_p99_ms"] = percentile(single, 0.99);
}

// The parts of one refresh, for reading the figures above: the engine's search alone, then the
// rows built from its answer, for a text that lists many copies.
void refreshParts(benchmark::State &state, const QString &searchText)
{
    Fixture &made = fixture();
    if (!made.ready) {
        state.SkipWithError("the history could not be written or opened");
        return;
    }
    VaviPanelModel &model = *made.model;
    std::vector<double> searches;
    std::vector<double> rows;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QList<VaviItem> found =
            made.engine->search(searchText, VaviFilter::all, std::nullopt, std::nullopt, model.search().calendar());
        searches.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        // The panel's results share the history's runs; a list copied into runs of its own
        // would time the copying.
        const VaviResults results = found;
        timer.restart();
        benchmark::DoNotOptimize(VaviPanelText::rows(results, made.engine->boards().pinnedIDs(), model.search().now()(),
                                                     model.search().calendar()));
        rows.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        state.counters["results"] = static_cast<double>(found.size());
    }
    state.counters["search_p50_ms"] = percentile(searches, 0.5);
    state.counters["rows_p50_ms"] = percentile(rows, 0.5);
}

const int registered = [] {
    benchmark::RegisterBenchmark("RefreshParts/everything", refreshParts, QString())
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RefreshParts/yesterday", refreshParts, u"yesterday"_s)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RefreshParts/i", refreshParts, u"i"_s)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RefreshParts/invo", refreshParts, u"invo"_s)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RefreshParts/yesterdayYesterday", refreshParts, u"yesterday yesterday "_s)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PanelTyping/invoice", typing, u"invoice"_s)
        ->Iterations(40)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PanelTyping/yesterdayInvoice", typing, u"yesterday invoice"_s)
        ->Iterations(40)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PanelEngineChange", engineChange)->Iterations(40)->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

int main(int argc, char **argv)
{
    return enginebench::runBenchmarks(argc, argv);
}
