// The round trip of one change to a shared to-dos document: the locked read and decode of the
// file, the change, the encode and the atomic write, as every application that ticks off a
// to-do pays it. Lists of 500 items, 5 to 20 lists (20 is about a megabyte), so the figures
// show how the cost grows with the document.
// Then the shelf's path queries over 2,500 to 10,000 items and the change ranges of a note of
// 256 KB to 1 MB edited in the middle, each of which should grow linearly.
#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/notes/NoteEditing.h"
#include "kit/documents/shelf/SharedShelf.h"
#include "kit/documents/todos/SharedToDos.h"
#include "kit/documents/shelf/ShelfBookmark.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeNotificationCenter.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

double sortedPercentile(std::vector<double> times, std::size_t percent)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * percent / 100)];
}

kit::SharedToDos fullDocument(qsizetype lists, platform::FakeClock &clock)
{
    kit::SharedToDos document;
    for (qsizetype l = 0; l < lists; ++l) {
        kit::SharedToDoList list{.id = clock.newID(), .items = {}, .ownerWidget = std::nullopt};
        for (qsizetype i = 0; i < kit::SharedToDoList::maxItems; ++i)
            list.items.append({.id = clock.newID(),
                               .title = u"To-do number %1 of list %2, with a title of ordinary length"_s.arg(i).arg(l),
                               .done = i % 3 == 0});
        document.lists.append(std::move(list));
    }
    return document;
}

void BM_ToDosUpdateRoundTrip(benchmark::State &state)
{
    // Scratch files live in the runtime folder, never in a shared temporary one.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QTemporaryDir scratch(runtime + u"/bench-shared-documents-XXXXXX"_s);
    platform::FakeClock clock;
    platform::FakeNotificationCenter center;
    const kit::SharedFolder folder{.base = scratch.path(), .namespaceName = std::nullopt};
    const kit::SharedToDos start = fullDocument(state.range(0), clock);
    kit::SharedDocument<kit::SharedToDos> document(folder, QString(kit::SharedToDos::name), start, center, clock);
    if (!document.update([&start](kit::SharedToDos &value) { value = start; }).has_value()) {
        state.SkipWithError("the document could not be written");
        return;
    }
    const QUuid list = start.lists.back().id;
    const QUuid item = start.lists.back().items[250].id;
    std::vector<double> times;
    bool done = false;
    for (auto _ : state) {
        done = !done;
        QElapsedTimer timer;
        timer.start();
        const auto updated = document.update([&](kit::SharedToDos &value) {
            value.modifyList(list, [&](kit::SharedToDoList &todo) { todo.setDone(done, item); });
        });
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (!updated) {
            state.SkipWithError("an update failed");
            return;
        }
    }
    state.counters["p50_ms"] = sortedPercentile(times, 50);
    state.counters["p99_ms"] = sortedPercentile(times, 99);
    state.counters["file_kB"] = static_cast<double>(QFileInfo(document.url()).size()) / 1024.0;
}

// Every item made and referred to by a path and a bookmark, as a shelf of made files is.
kit::SharedShelf fullShelf(qsizetype count, const QString &file, platform::FakeClock &clock)
{
    const QByteArray bookmark = kit::ShelfBookmark::make(file).value_or(QByteArray());
    kit::SharedShelf shelf;
    shelf.items.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        shelf.items.append({.id = clock.newID(),
                            .bookmark = bookmark,
                            .name = u"file %1.png"_s.arg(i),
                            .added = kit::Date{0},
                            .made = true,
                            .path = u"/home/user/.local/share/Pellmar/Shelf/file %1.png"_s.arg(i)});
    return shelf;
}

void BM_ShelfOrphans(benchmark::State &state)
{
    platform::FakeClock clock;
    QTemporaryDir scratch(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u"/bench-shelf-XXXXXX"_s);
    const QString file = scratch.path() + u"/made.png"_s;
    QFile(file).open(QIODevice::WriteOnly);
    const kit::SharedShelf before = fullShelf(state.range(0), file, clock);
    kit::SharedShelf after = before;
    after.items.remove(0, after.items.size() / 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(before.knownPaths());
        benchmark::DoNotOptimize(kit::SharedShelf::orphans(before, after));
    }
    state.SetComplexityN(state.range(0));
}

void BM_NoteChangedRanges(benchmark::State &state)
{
    const qsizetype size = state.range(0);
    QString before;
    before.reserve(size);
    while (before.size() < size)
        before += u"A line of a long note, with an accent: caf\u00E9 and an emoji \U0001F600.\n"_s;
    before.truncate(size);
    QString after = before;
    after.insert(after.indexOf(u'\n', after.size() / 2) + 1, u"inserted"_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(kit::NoteEditing::changedRanges(before, after));
    state.SetComplexityN(size);
}

} // namespace

BENCHMARK(BM_ShelfOrphans)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_NoteChangedRanges)->Arg(256 * 1024)->Arg(512 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ToDosUpdateRoundTrip)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(200);
