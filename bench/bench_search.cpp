#include "bench/HistoryCorpus.h"
#include "bench/LibraryFixture.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/analysis/search/VaviSearch.h"
#include "core/analysis/search/VaviSearchSession.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QElapsedTimer>

#include <malloc.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using namespace vavi;
namespace search = vavi::VaviSearch;

namespace {

constexpr int historySize = 10'000;

// The calendar and the moment every search here runs at.
struct SearchTime {
    vavi::Calendar calendar = vavi::Calendar::forLocale(QLocale(QLocale::English, QLocale::UnitedKingdom),
                                                        QTimeZone("Europe/London"));
    kit::Date now{726000000.0};
};

struct Corpus : SearchTime {
    VaviLibrary library = makeBenchLibrary(historySize);
    // The search reads one contiguous list, as the engine hands it.
    QList<VaviItem> items = library.items.toList();
    kit::UuidMap<vavi::VaviSearchEntry> entries;

    Corpus()
    {
        for (const VaviItem &item : library.items)
            entries.emplace(item.id, search::entry(item));
        // Two keystrokes first (one that lists every copy, one that scores every entry), so the
        // figures below are those of a warm panel: the very first search after the history was
        // read also pays for faulting in the memory of a full-length result.
        for (const QString &query : {QString(), u"warm"_s})
            benchmark::DoNotOptimize(search::search(items, entries, {}, query, vavi::VaviFilter::all,
                                                    std::nullopt, now, calendar));
    }
};

const Corpus &corpus()
{
    static const Corpus shared;
    return shared;
}

// The 99th percentile of the single-query times of the repetitions.
double percentile99(const std::vector<double> &times)
{
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
}

// One keystroke: the whole pipeline over the kept entries, as the panel runs it.
void BM_Keystroke(benchmark::State &state, const QString &query)
{
    const Corpus &c = corpus();
    std::size_t found = 0;
    for (auto _ : state) {
        const QList<VaviItem> result = search::search(c.items, c.entries, {}, query, vavi::VaviFilter::all,
                                                      std::nullopt, c.now, c.calendar);
        found = static_cast<std::size_t>(result.size());
        benchmark::DoNotOptimize(result);
    }
    state.counters["found"] = static_cast<double>(found);
}

// The same keystroke without kept entries: every copy is folded again, as a search that
// keeps nothing between keystrokes would do.
void BM_NaiveKeystroke(benchmark::State &state, const QString &query)
{
    const Corpus &c = corpus();
    for (auto _ : state) {
        const QList<VaviItem> result = search::search(c.items, {}, {}, query, vavi::VaviFilter::all,
                                                      std::nullopt, c.now, c.calendar);
        benchmark::DoNotOptimize(result);
    }
}

// Types `word` into `session` one character at a time from an empty field, as the panel
// searches, handing each keystroke's time in milliseconds to `timed` with the length typed.
template <typename Timed>
void typeInto(VaviSearchSession &session, const QString &word, const SearchTime &c, Timed timed)
{
    benchmark::DoNotOptimize(session.search({}, QString(), VaviFilter::all, std::nullopt, c.now, c.calendar));
    for (qsizetype length = 1; length <= word.size(); ++length) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(session.search({}, word.first(length), VaviFilter::all, std::nullopt, c.now, c.calendar));
        timed(length, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
}

// A word typed one character at a time into a session, as the panel searches: the first
// letter scores every entry, each further one only the copies the letter before found.
void BM_SessionTyping(benchmark::State &state, const QString &word)
{
    const Corpus &c = corpus();
    VaviSearchSession session;
    session.setHistory(c.items, c.entries);
    std::vector<double> first;
    std::vector<double> later;
    for (auto _ : state)
        typeInto(session, word, c, [&](qsizetype length, double ms) { (length == 1 ? first : later).push_back(ms); });
    std::sort(first.begin(), first.end());
    std::sort(later.begin(), later.end());
    state.counters["first_p50_ms"] = first.empty() ? 0 : first[first.size() / 2];
    state.counters["later_p50_ms"] = later.empty() ? 0 : later[later.size() / 2];
    state.counters["later_p99_ms"] = percentile99(later);
}

// The peer harness's typing over the harness's copies, each keystroke timed apart: "history" is
// in most of them, and every letter after it still finds thousands as a subsequence.
void BM_HarnessTyping(benchmark::State &state)
{
    static const VaviLibrary library = historycorpus::library();
    static const QList<VaviItem> items = library.items.toList();
    static const kit::UuidMap<VaviSearchEntry> entries = [] {
        kit::UuidMap<VaviSearchEntry> built;
        for (const VaviItem &item : library.items)
            built.emplace(item.id, search::entry(item));
        return built;
    }();
    static const SearchTime time;
    const QString typed = u"historypanel"_s;
    VaviSearchSession session;
    session.setHistory(items, entries);
    std::vector<std::vector<double>> keys(static_cast<std::size_t>(typed.size()));
    for (auto _ : state)
        typeInto(session, typed, time, [&](qsizetype length, double ms) { keys[static_cast<std::size_t>(length - 1)].push_back(ms); });
    for (std::size_t key = 0; key < keys.size(); ++key) {
        std::vector<double> &times = keys[key];
        std::sort(times.begin(), times.end());
        state.counters["key" + std::to_string(key + 1) + "_ms"] = times[times.size() / 2];
    }
}

// The bytes the allocator has handed out and not had back, small blocks and mapped ones.
double heapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

constexpr double megabyte = 1024 * 1024;

// Builds every copy's entry and keeps them all until it has measured the heap they hold.
void buildEntries(benchmark::State &state, const VaviLibrary &library)
{
    double held = 0;
    for (auto _ : state) {
        const double before = heapInUse();
        std::vector<VaviSearchEntry> built;
        built.reserve(static_cast<std::size_t>(library.items.size()));
        for (const VaviItem &item : library.items)
            built.push_back(search::entry(item));
        held = heapInUse() - before;
        benchmark::DoNotOptimize(built);
    }
    state.counters["entries_MB"] = held / megabyte;
}

// Building every copy's entry, and the memory the 10,000 entries hold while the history is kept.
void BM_BuildEntries(benchmark::State &state)
{
    buildEntries(state, corpus().library);
}

// Where the memory of the real application's history goes (bench_app_history's 10,000 copies):
// the copies' texts, their rich forms, and the search entries built from them.
void BM_HistoryMemory(benchmark::State &state)
{
    const VaviLibrary library = historycorpus::library();
    double texts = 0;
    double richForms = 0;
    for (const VaviItem &item : library.items) {
        texts += item.text ? static_cast<double>(item.text->utf8().size()) : 0;
        richForms += static_cast<double>((item.rtf ? item.rtf->size() : 0) + (item.html ? item.html->size() : 0));
    }
    buildEntries(state, library);
    state.counters["texts_MB"] = texts / megabyte;
    state.counters["rich_forms_MB"] = richForms / megabyte;
}

// Building the entries of the real application's history at start (bench_app_history's 10,000
// copies), alone and repeated, so a profile of it shows the folding and not the corpus.
void BM_HistoryEntries(benchmark::State &state)
{
    static const VaviLibrary library = historycorpus::library();
    for (auto _ : state) {
        for (const VaviItem &item : library.items)
            benchmark::DoNotOptimize(search::entry(item));
    }
    state.SetItemsProcessed(state.iterations() * library.items.size());
}

void keystroke(const char *name, const QString &query)
{
    const std::string title = std::string("Keystroke/") + name;
    benchmark::RegisterBenchmark(title.c_str(), BM_Keystroke, query)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(200)
        ->ComputeStatistics("p99", percentile99)
        ->ReportAggregatesOnly(true);
}

const int registered = [] {
    keystroke("exactWord", u"panel"_s);
    keystroke("prefix", u"clip"_s);
    keystroke("midWord", u"brar"_s);
    keystroke("subsequenceOnly", u"cy"_s);
    keystroke("nothing", u"zebra"_s);
    keystroke("twoWords", u"grusse naive"_s);
    keystroke("timeWordAndWord", u"this week copy"_s);
    // The first letters typed in the panel, which match nearly every copy.
    keystroke("oneLetter", u"i"_s);
    keystroke("typingInvoice", u"invo"_s);
    benchmark::RegisterBenchmark("SessionTyping/invoice", BM_SessionTyping, u"invoice"_s)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(40);
    // The letters the peer harness types into the real panel: "history" is in most copies, and
    // every later letter still finds thousands of them as a subsequence.
    benchmark::RegisterBenchmark("SessionTyping/historypanel", BM_SessionTyping, u"historypanel"_s)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("HarnessTyping", BM_HarnessTyping)->Unit(benchmark::kMillisecond)->Iterations(60);
    benchmark::RegisterBenchmark("NaiveKeystroke/exactWord", BM_NaiveKeystroke, u"panel"_s)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("NaiveKeystroke/nothing", BM_NaiveKeystroke, u"zebra"_s)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BuildEntries", BM_BuildEntries)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("HistoryEntries", BM_HistoryEntries)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("HistoryMemory", BM_HistoryMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
    return 0;
}();

} // namespace
