#pragma once

#include "bench/EngineBench.h"
#include "bench/HistoryCorpus.h"
#include "bench/LibraryFixture.h"
#include "core/models/panel/VaviPanelModel.h"
#include "platform/fake/ScriptedKeyStore.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// A panel model over a real engine opened on a sealed history of 10,000 copies (the search
// benchmark's corpus), with the clock a minute after the newest copy; for the panel's
// benchmarks. Header-only so each benchmark program takes what it uses.
namespace panelbench {

inline const QByteArray benchKey(32, '\x5a');
inline constexpr int itemCount = 10'000;
// The corpus's newest copy is at this date; the clock stands a minute later.
inline constexpr kit::Date corpusNow{726000060.0};

// Whether the image copies' pictures and thumbnails are sealed beside the history (the history
// corpus), so that views can decode them, or only their entries are.
enum class Pictures { entriesOnly, sealed };

struct Fixture {
    QTemporaryDir scratch;
    std::shared_ptr<platform::FakePasteboard> pasteboard = std::make_shared<platform::FakePasteboard>();
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>(corpusNow);
    std::unique_ptr<vavi::VaviEngine> engine;
    std::unique_ptr<vavi::VaviPanelModel> model;
    bool ready = false;

    explicit Fixture(Pictures pictures = Pictures::entriesOnly)
    {
        using namespace Qt::StringLiterals;
        const QString folder = scratch.path() + u"/Pellmar Clipboard"_s;
        {
            vavi::VaviStore writer(folder, std::make_shared<vavi::MemoryKeyStore>(benchKey));
            if (pictures == Pictures::sealed ? !historycorpus::write(writer) : !writer.saveNow(makeBenchLibrary(itemCount)))
                return;
        }
        auto keys = std::make_shared<platform::ScriptedKeyStore>(benchKey);
        engine = enginebench::makeEngine(std::make_shared<vavi::VaviStore>(folder, keys), pasteboard, clock);
        engine->openHistory();
        if (!enginebench::spinUntil([&] { return engine->history().size() == itemCount; }))
            return;
        const vavi::Calendar calendar = vavi::Calendar::forLocale(QLocale(QLocale::English, QLocale::UnitedKingdom),
                                                                  QTimeZone("Europe/London"));
        model = std::make_unique<vavi::VaviPanelModel>(
            *engine, [clock = clock] { return clock->now(); }, nullptr, calendar);
        model->opened(std::nullopt);
        ready = true;
    }
};

inline double percentile(std::vector<double> times, double fraction)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, static_cast<std::size_t>(static_cast<double>(times.size()) * fraction))];
}

// The shows after the first, which find their window built: `show` shows it and answers the
// milliseconds to its first frame (negative when none came), `hide` takes it away again; each
// runs `cycles` times. False, with the benchmark skipped, when a show or a hide failed.
inline bool measureLaterShows(benchmark::State &state, int cycles, const std::function<double()> &show,
                              const std::function<bool()> &hide)
{
    std::vector<double> times;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const double time = show();
        if (time < 0 || !hide()) {
            state.SkipWithError("a later show drew no frame");
            return false;
        }
        times.push_back(time);
    }
    state.counters["later_p50_ms"] = percentile(times, 0.5);
    state.counters["later_p99_ms"] = percentile(times, 0.99);
    state.counters["later_max_ms"] = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    return true;
}

inline void report(benchmark::State &state, const std::vector<double> &times)
{
    state.counters["p50_ms"] = percentile(times, 0.5);
    state.counters["p99_ms"] = percentile(times, 0.99);
    state.counters["max_ms"] = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    state.counters["keystrokes"] = static_cast<double>(times.size());
}

} // namespace panelbench
