#include "bench/EngineBench.h"
#include "bench/UiWatchdog.h"
#include "bench/LibraryFixture.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/models/panel/PanelSearchSession.h"
#include "core/records/TextCounts.h"
#include "core/models/panel/VaviPanelModel.h"
#include "platform/fake/ScriptedKeyStore.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

using namespace vavi;

// How long the UI thread goes without turning its event loop while the engine works on a large
// history: 10,000 copies with 500 sealed pictures (about 240 MB on disk). A watchdog timer on
// the UI thread ticks every millisecond and records the longest gap between its ticks while the
// history opens, 20 copies are made (each followed by its save) and 50 thumbnails are read. Run
// with a keyring that answers at once and with one that takes 5 s to hand out the key.
// A second run watches the UI thread while one 0.9 MB text is copied, with the panel's model
// open over the engine, from the copy until it is shown and saved.

namespace {

const QByteArray benchKey(32, '\x3c');
constexpr int itemCount = 10000;
constexpr qsizetype pictureBytes = 460 * 1024;
constexpr qsizetype thumbnailBytes = 12 * 1024;

// The fixture on disk, made once for every run.
struct Fixture {
    QTemporaryDir scratch;
    QString folder = scratch.path() + QStringLiteral("/Pellmar Clipboard");
    QList<QUuid> pictures;
    qint64 bytes = 0;

    Fixture()
    {
        VaviStore store(folder, std::make_shared<MemoryKeyStore>(benchKey));
        const VaviLibrary library = makeBenchLibrary(itemCount);
        QRandomGenerator random(7);
        for (const VaviItem &item : library.items) {
            if (item.kind != VaviKind::image)
                continue;
            QByteArray picture(pictureBytes, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32 *>(picture.data()), picture.size() / 4);
            if (!store.saveImage(picture, QByteArrayView(picture).first(thumbnailBytes), item.id))
                return;
            pictures.append(item.id);
        }
        if (!store.saveNow(library))
            return;
        bytes = store.bytesUsed();
    }
};

const Fixture &fixture()
{
    static const Fixture made;
    return made;
}

void stalls(benchmark::State &state)
{
    const Fixture &made = fixture();
    if (made.pictures.isEmpty() || made.bytes == 0) {
        state.SkipWithError("the fixture could not be written");
        return;
    }
    const int keyringDelaySeconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto keys = std::make_shared<platform::ScriptedKeyStore>(benchKey);
        keys->duringLoad = [keyringDelaySeconds] { std::this_thread::sleep_for(std::chrono::seconds(keyringDelaySeconds)); };
        auto pasteboard = std::make_shared<platform::FakePasteboard>();
        auto engine = enginebench::makeEngine(std::make_shared<VaviStore>(made.folder, keys), pasteboard,
                                              std::make_shared<platform::FakeClock>());
        enginebench::UiWatchdog watchdog;
        QElapsedTimer opening;
        opening.start();
        engine->openHistory();
        const bool opened = enginebench::spinUntil([&] { return engine->history().size() == itemCount; });
        const qint64 openMilliseconds = opening.elapsed();
        const qint64 openGap = watchdog.longestMilliseconds();
        const double openBusy = watchdog.longestBusyMilliseconds();

        // The copies and reads on their own: the first copies after opening are where a history
        // that must be copied whole on every change would stall.
        watchdog.restart();
        qint64 slowestCapture = 0;
        for (int i = 0; i < 20; ++i) {
            enginebench::copyText(*pasteboard, QStringLiteral("copy %1 made during the watch").arg(i));
            QElapsedTimer capture;
            capture.start();
            engine->capture().checkPasteboard();
            slowestCapture = std::max(slowestCapture, capture.nsecsElapsed());
            // Long enough for the save each copy asks for to start.
            enginebench::spinUntil([] { return false; }, 0.6);
        }
        int thumbnails = 0;
        for (const QUuid &id : made.pictures.first(50)) {
            engine->storeFacade()->thumbnailData(id, engine.get(), [&](const VaviStoreFacade::Read &read) {
                if (read && read->has_value())
                    ++thumbnails;
            });
        }
        const bool read = enginebench::spinUntil([&] { return thumbnails == 50; });
        const qint64 copiesGap = watchdog.longestMilliseconds();
        const double copiesBusy = watchdog.longestBusyMilliseconds();
        state.counters["longest_gap_ms"] = static_cast<double>(std::max(openGap, copiesGap));
        state.counters["open_gap_ms"] = static_cast<double>(openGap);
        state.counters["after_open_gap_ms"] = static_cast<double>(copiesGap);
        state.counters["open_busy_ms"] = openBusy;
        state.counters["after_open_busy_ms"] = copiesBusy;
        state.counters["slowest_capture_ms"] = static_cast<double>(slowestCapture) / 1e6;
        state.counters["open_ms"] = static_cast<double>(openMilliseconds);
        state.counters["fixture_MB"] = static_cast<double>(made.bytes) / 1e6;
        if (!opened || !read)
            state.SkipWithError("the history did not open or the thumbnails were not read");
        engine->flushSaves();
    }
}
BENCHMARK(stalls)->ArgName("keyring_delay_s")->Arg(0)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

// The shapes of a large text: a log of short lines, a document on one line (a minified script,
// a JSON answer), and lines of a language with accents and another script, which folding for
// the search takes through ICU instead of its ASCII path.
enum class TextShape { lines, oneLine, accented };

// A text of about `bytes` UTF-16 units of words and numbers, in the given shape.
QString largeText(qsizetype bytes, TextShape shape)
{
    const QString line = shape == TextShape::accented
        ? QStringLiteral("ligne %1 : déjà vu à l'été, Ёлка и ёж — значение=%2")
        : QStringLiteral("line %1: the quick brown fox jumps over the lazy dog, value=%2");
    const QString end = shape == TextShape::oneLine ? QStringLiteral(" ") : QStringLiteral("\n");
    QString text;
    text.reserve(bytes + 100);
    for (int number = 0; text.size() < bytes; ++number)
        text += line.arg(number).arg(number * 7) + end;
    return text;
}

// The UI thread while one large text is copied: the capture, the detection, the history's
// change, the panel model's rows and the save, over an empty history.
void largeTextCopy(benchmark::State &state)
{
    const QString text = largeText(state.range(0) * 1024, static_cast<TextShape>(state.range(1)));
    for (auto _ : state) {
        QTemporaryDir scratch;
        auto pasteboard = std::make_shared<platform::FakePasteboard>();
        auto engine = enginebench::makeEngine(
            std::make_shared<VaviStore>(scratch.path() + QStringLiteral("/Pellmar Clipboard"),
                                        std::make_shared<MemoryKeyStore>(benchKey)),
            pasteboard, std::make_shared<platform::FakeClock>());
        engine->openHistory();
        enginebench::spinUntil([&] { return engine->isHistoryOpen(); });
        const Calendar calendar = Calendar::forLocale(QLocale(QLocale::English, QLocale::UnitedKingdom),
                                                      QTimeZone("Europe/London"));
        VaviPanelModel model(*engine, [] { return kit::Date{726000000.0}; }, nullptr, calendar);
        model.opened(std::nullopt);
        enginebench::spinUntil([] { return false; }, 0.3);

        enginebench::UiWatchdog watchdog;
        enginebench::copyText(*pasteboard, text);
        QElapsedTimer capture;
        capture.start();
        engine->capture().checkPasteboard();
        const double captureMilliseconds = static_cast<double>(capture.nsecsElapsed()) / 1e6;
        const bool kept = enginebench::spinUntil([&] {
            return !model.search().rows().isEmpty() && !engine->history().isEmpty() &&
                   engine->history().constFirst().text == text;
        });
        const double keptMilliseconds = static_cast<double>(capture.nsecsElapsed()) / 1e6;
        const qint64 gapUntilShown = watchdog.longestMilliseconds();
        const double busyUntilShown = watchdog.longestBusyMilliseconds();
        // What the panel's preview counts on the UI thread when it shows this copy.
        QElapsedTimer counting;
        counting.start();
        benchmark::DoNotOptimize(TextCounts::of(text));
        const double countsMilliseconds = static_cast<double>(counting.nsecsElapsed()) / 1e6;
        watchdog.restart();
        // The save follows half a second after the copy.
        enginebench::spinUntil([] { return false; }, 1.0);
        state.counters["longest_gap_ms"] = static_cast<double>(std::max(gapUntilShown, watchdog.longestMilliseconds()));
        state.counters["longest_busy_ms"] = std::max(busyUntilShown, watchdog.longestBusyMilliseconds());
        state.counters["check_ms"] = captureMilliseconds;
        state.counters["shown_ms"] = keptMilliseconds;
        state.counters["preview_counts_ms"] = countsMilliseconds;
        if (!kept)
            state.SkipWithError("the copy was not kept");
        engine->flushSaves();
    }
}
BENCHMARK(largeTextCopy)
    ->ArgNames({"kB", "shape"})
    ->Args({900, 0})
    ->Args({900, 1})
    ->Args({900, 2})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The same watchdog on an idle event loop for 20 s: the gaps the machine itself causes (other
// processes, the scheduler), to read the figures above against.
void idleBaseline(benchmark::State &state)
{
    for (auto _ : state) {
        enginebench::UiWatchdog watchdog;
        enginebench::spinUntil([] { return false; }, 20);
        state.counters["longest_gap_ms"] = static_cast<double>(watchdog.longestMilliseconds());
        state.counters["longest_busy_ms"] = watchdog.longestBusyMilliseconds();
    }
}
BENCHMARK(idleBaseline)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return enginebench::runBenchmarks(argc, argv);
}
