#include "bench/EngineBench.h"
#include "bench/LibraryFixture.h"
#include "platform/fake/ScriptedKeyStore.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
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

// The longest time between two ticks of a timer that asks to run every millisecond, and the
// most processor time the UI thread spent between two ticks. On a busy machine the first also
// counts the time other processes held the processor; the second is the UI thread's own work
// (page faults included), which is what the engine answers for.
class Watchdog {
public:
    Watchdog()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.restart());
            const qint64 cpu = threadCpuNanoseconds();
            m_longestBusy = std::max(m_longestBusy, cpu - m_cpuAtTick);
            m_cpuAtTick = cpu;
        });
        m_sinceTick.start();
        m_cpuAtTick = threadCpuNanoseconds();
        m_timer.start();
    }
    qint64 longestMilliseconds() const { return m_longest; }
    double longestBusyMilliseconds() const { return static_cast<double>(m_longestBusy) / 1e6; }
    // Starts a new span: the longest gap counts from here.
    void restart()
    {
        m_longest = 0;
        m_longestBusy = 0;
        m_sinceTick.restart();
        m_cpuAtTick = threadCpuNanoseconds();
    }

private:
    static qint64 threadCpuNanoseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
    qint64 m_cpuAtTick = 0;
    qint64 m_longestBusy = 0;
};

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
        Watchdog watchdog;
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
            engine->checkPasteboard();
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

// The same watchdog on an idle event loop for 20 s: the gaps the machine itself causes (other
// processes, the scheduler), to read the figures above against.
void idleBaseline(benchmark::State &state)
{
    for (auto _ : state) {
        Watchdog watchdog;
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
