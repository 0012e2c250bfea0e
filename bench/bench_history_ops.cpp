#include "bench/LibraryFixture.h"
#include "core/records/VaviHistory.h"
#include "platform/fake/FakeClock.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace vavi;

// The history operations the engine runs on every kept copy: an add (usually a merge of a
// repeated copy) followed by a prune, on a long-used history with many boards and pins.

namespace {

constexpr int boardCount = 50;
constexpr int boardSize = 200;
constexpr int pinCount = 30;

struct Setup {
    VaviHistory history;
    QSet<QUuid> pinned;
    qint64 unprotected = 0; // the limit that keeps every current entry
};

Setup makeSetup(int itemCount)
{
    Setup setup;
    setup.history.library = makeBenchLibrary(itemCount);
    // The random texts repeat now and then; a history never holds one content twice, and a
    // repeat would let the merge find the oldest entry's twin near the top.
    QSet<QString> fingerprints;
    setup.history.library.items.removeIf([&](const VaviItem &item) {
        const bool repeat = fingerprints.contains(item.fingerprint);
        fingerprints.insert(item.fingerprint);
        return repeat;
    });
    itemCount = static_cast<int>(setup.history.library.items.size());
    const VaviItems &items = setup.history.library.items;
    QRandomGenerator random(1107);
    platform::FakeClock ids;
    for (int b = 0; b < boardCount; ++b) {
        Pinboard board = setup.history.addPinboard(QStringLiteral("Board %1").arg(b), QStringLiteral("blue"),
                                                   QStringLiteral("star"), ids);
        // Boards overlap, and one id in ten names an entry that is gone.
        for (int k = 0; k < boardSize; ++k)
            board.itemIDs.append(random.bounded(10) == 0 ? QUuid::createUuid() : items.at(random.bounded(itemCount)).id);
        setup.history.library.pinboards.last() = std::move(board);
    }
    while (setup.pinned.size() < pinCount)
        setup.pinned.insert(items.at(random.bounded(itemCount)).id);
    for (const VaviItem &item : items)
        setup.unprotected += setup.history.isProtected(item.id, setup.pinned) ? 0 : 1;
    return setup;
}

// A repeat of the oldest entry: the merge scans the whole list before it finds it.
VaviItem repeatOfOldest(const VaviHistory &history, double date)
{
    VaviItem copy = history.library.items.last();
    copy.id = QUuid::createUuid();
    copy.date = kit::Date{date};
    copy.timesCopied = 1;
    return copy;
}

void addWithMerge(benchmark::State &state)
{
    Setup setup = makeSetup(static_cast<int>(state.range(0)));
    double date = 800'000'000;
    for (auto _ : state) {
        const VaviHistory::Added added = setup.history.add(repeatOfOldest(setup.history, date += 1));
        benchmark::DoNotOptimize(added);
    }
}

void pruneNothingToRemove(benchmark::State &state)
{
    Setup setup = makeSetup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QList<VaviItem> removed = setup.history.prune(kit::Date{800'000'000}, VaviRetention::unlimited,
                                                            setup.unprotected, setup.pinned);
        benchmark::DoNotOptimize(removed);
    }
    state.counters["protected"] = static_cast<double>(setup.history.library.items.size() - setup.unprotected);
}

void addWithMergeThenPrune(benchmark::State &state)
{
    Setup setup = makeSetup(static_cast<int>(state.range(0)));
    double date = 800'000'000;
    for (auto _ : state) {
        const VaviHistory::Added added = setup.history.add(repeatOfOldest(setup.history, date += 1));
        const QList<VaviItem> removed =
            setup.history.prune(kit::Date{date}, VaviRetention::year, setup.unprotected, setup.pinned);
        benchmark::DoNotOptimize(added);
        benchmark::DoNotOptimize(removed);
    }
}

// A new copy pushes the history one over its limit, so every prune removes the oldest entry.
void addNewThenPrune(benchmark::State &state)
{
    Setup setup = makeSetup(static_cast<int>(state.range(0)));
    VaviItem model = setup.history.library.items.first();
    double date = 800'000'000;
    qint64 serial = 0;
    for (auto _ : state) {
        VaviItem copy = model;
        copy.id = QUuid::createUuid();
        copy.fingerprint = QString::number(++serial);
        copy.date = kit::Date{date += 1};
        const VaviHistory::Added added = setup.history.add(std::move(copy));
        const QList<VaviItem> removed =
            setup.history.prune(kit::Date{date}, VaviRetention::unlimited, setup.unprotected, setup.pinned);
        if (removed.size() != 1)
            state.SkipWithError("expected one removed entry");
        benchmark::DoNotOptimize(added);
    }
}

} // namespace

BENCHMARK(addWithMerge)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(pruneNothingToRemove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(addWithMergeThenPrune)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(addNewThenPrune)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
