#include "bench/BenchApplication.h"
#include "bench/EngineBench.h"
#include "core/models/VaviCopyTick.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "platform/fake/ScriptedKeyStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using namespace vavi;

// One refresh of the library window's model (counts, one search, the sort, the day groups and
// the list model's reset) over histories of 1,000, 10,000 and 50,000 copies, for each order,
// with and without a search; the name order both with its sort keys kept from the last
// refresh and from a new model. Also the copy tick over a history of 10,000.

namespace {

const QByteArray benchKey(32, '\x5a');
constexpr double day = 86400;

// Short copies from eight applications over the last sixty days, newest first: mostly text,
// some links and code, pasted now and then.
VaviLibrary makeHistory(int count, kit::Date now)
{
    static const QStringList topics{u"invoice"_s, u"meeting"_s, u"Report"_s, u"draft"_s, u"recipe"_s, u"Ticket"_s};
    VaviLibrary library;
    library.items.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString topic = topics.at(i % topics.size());
        VaviItem::Content content;
        content.id = QUuid(static_cast<uint>(i + 1), 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0);
        switch (i % 10) {
        case 0:
            content.kind = VaviKind::link;
            content.text = u"https://example.com/"_s + topic + u'/' + QString::number(i);
            break;
        case 1:
            content.kind = VaviKind::code;
            content.text = u"let "_s + topic + u" = "_s + QString::number(i) + u';';
            break;
        default:
            content.text = topic + u' ' + QString::number(i) + u" for the team, see notes"_s;
            break;
        }
        content.appID = u"org.app"_s + QString::number(i % 8);
        content.appName = u"App "_s + QString::number(i % 8);
        content.date = now.adding(-60 * day * i / count - 1);
        VaviItem item = VaviItem::make(std::move(content));
        item.timesPasted = i % 7;
        library.items.append(std::move(item));
    }
    return library;
}

struct Fixture {
    QTemporaryDir scratch;
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>();
    std::unique_ptr<VaviEngine> engine;
    std::unique_ptr<VaviLibraryViewModel> model;

    explicit Fixture(int count)
    {
        const QString folder = scratch.path() + u"/Pellmar Clipboard"_s;
        auto store = std::make_shared<VaviStore>(folder, std::make_shared<MemoryKeyStore>(benchKey));
        if (!store->saveNow(makeHistory(count, clock->now())))
            return;
        engine = enginebench::makeEngine(store, std::make_shared<platform::FakePasteboard>(), clock);
        engine->updateSettings([](VaviSettings &settings) { settings.maxItems = 100000; });
        engine->openHistory();
        if (!enginebench::spinUntil([&] { return engine->history().size() == count; }))
            return;
        model = std::make_unique<VaviLibraryViewModel>(*engine, clock, Calendar{}, QLocale(QLocale::English));
    }
};

std::map<int, std::unique_ptr<Fixture>> &fixtures()
{
    static auto &made = benchapp::keep(std::make_unique<std::map<int, std::unique_ptr<Fixture>>>());
    return made;
}

Fixture &fixture(int count)
{
    std::unique_ptr<Fixture> &slot = fixtures()[count];
    if (!slot)
        slot = std::make_unique<Fixture>(count);
    return *slot;
}

void setOrder(VaviEngine &engine, VaviLibrarySort sort)
{
    engine.updateSettings([&](VaviSettings &settings) { settings.window.sort = sort; });
    QCoreApplication::processEvents(); // the model's own refresh of the change, outside the timing
}

void refresh(benchmark::State &state)
{
    Fixture &f = fixture(static_cast<int>(state.range(0)));
    if (!f.model) {
        state.SkipWithError("the history did not open");
        return;
    }
    setOrder(*f.engine, static_cast<VaviLibrarySort>(state.range(1)));
    f.model->setQuery(state.range(2) ? u"report"_s : QString());
    for (auto _ : state) {
        f.model->refresh(VaviLibraryViewModel::KeepSelection::yes);
        benchmark::DoNotOptimize(f.model->items().size());
    }
    state.counters["listed"] = static_cast<double>(f.model->items().size());
}
BENCHMARK(refresh)
    ->ArgNames({"copies", "sort", "searching"})
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The name order of a model made afresh: every title's sort key is made.
void nameOrderCold(benchmark::State &state)
{
    Fixture &f = fixture(static_cast<int>(state.range(0)));
    if (!f.model) {
        state.SkipWithError("the history did not open");
        return;
    }
    setOrder(*f.engine, VaviLibrarySort::name);
    for (auto _ : state) {
        VaviLibraryViewModel model(*f.engine, f.clock, Calendar{}, QLocale(QLocale::English));
        benchmark::DoNotOptimize(model.items().size());
    }
    setOrder(*f.engine, VaviLibrarySort::newest);
}
BENCHMARK(nameOrderCold)->ArgName("copies")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void copyTick(benchmark::State &state)
{
    const VaviLibrary history = makeHistory(10000, kit::Date{726000000});
    VaviCopyTick tick;
    tick.isNewCopy(history.items);
    for (auto _ : state)
        benchmark::DoNotOptimize(tick.isNewCopy(history.items));
}
BENCHMARK(copyTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return enginebench::runBenchmarks(argc, argv);
}
