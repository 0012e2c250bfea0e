// The History page's storage block over a long-used history: 10,000 copies of which 2,000 are
// pictures, each sealed beside the history with its thumbnail (4,000 image files):
//   SettingsStorage/Measure          the size the store's thread finds by walking the folder,
//                                    from the ask to the answer on the UI thread, and the split
//                                    into images, files, text and other made there on the answer
//   SettingsStorage/CopiesArriving   the longest gap of the UI thread's event loop while the
//                                    History page is shown (drawn in software offscreen) and 20
//                                    copies arrive, each re-measuring and saving (target < 16 ms)
#include "app/settings/SettingsQmlModule.h"
#include "app/settings/pages/SettingsStorage.h"
#include "app/settings/recorder/ShortcutRecorders.h"
#include "app/settings/pages/SettingsContext.h"
#include "app/settings/window/SettingsRouter.h"
#include "bench/EngineBench.h"
#include "bench/UiWatchdog.h"
#include "bench/LibraryFixture.h"
#include "bench/LibraryViewBench.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/records/store/MemoryKeyStore.h"
#include "core/texts/VaviStorageBreakdown.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeWorkspace.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

using namespace vavi;
using namespace Qt::StringLiterals;

namespace {

const QByteArray benchKey(32, '\x5a');
constexpr int itemCount = 10'000;
constexpr int pictureCount = 2'000;
constexpr qsizetype pictureBytes = 96 * 1024;
constexpr qsizetype thumbnailBytes = 12 * 1024;

// The history on disk, made once for every run: the bench library with every fifth copy turned
// into a picture of random (incompressible) bytes.
struct Fixture {
    QTemporaryDir scratch;
    QString folder = scratch.path() + u"/Pellmar Clipboard"_s;
    qint64 bytes = 0;

    Fixture()
    {
        VaviStore store(folder, std::make_shared<MemoryKeyStore>(benchKey));
        VaviLibrary library = makeBenchLibrary(itemCount);
        QRandomGenerator random(11);
        QByteArray picture(pictureBytes, Qt::Uninitialized);
        for (qsizetype index = 0; index < library.items.size(); ++index) {
            VaviItem &item = library.items[index];
            const bool becomesPicture = index % (itemCount / pictureCount) == 0;
            if (!becomesPicture && item.kind != VaviKind::image)
                continue;
            if (!becomesPicture) {
                // The library's own pictures go back to text, so the count is exact.
                item = VaviItem::make({.id = item.id, .kind = VaviKind::text, .text = u"copy %1"_s.arg(index),
                                       .date = item.date});
                continue;
            }
            random.fillRange(reinterpret_cast<quint32 *>(picture.data()), picture.size() / 4);
            item = VaviItem::make({.id = item.id, .kind = VaviKind::image,
                                   .image = VaviImageInfo{u"public.png"_s, 1280, 800, picture.size(),
                                                          VaviItem::digest(picture)},
                                   .date = item.date});
            if (!store.saveImage(picture, QByteArrayView(picture).first(thumbnailBytes), item.id))
                return;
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

// The engine opened on the fixture, with its settings kept in the scratch folder.
std::unique_ptr<VaviEngine> openEngine(std::shared_ptr<platform::FakePasteboard> pasteboard)
{
    auto engine = enginebench::makeEngine(
        std::make_shared<VaviStore>(fixture().folder, std::make_shared<MemoryKeyStore>(benchKey)),
        std::move(pasteboard), std::make_shared<platform::FakeClock>());
    engine->openHistory();
    if (!enginebench::spinUntil([&] { return engine->allItems().size() >= itemCount; }))
        return nullptr;
    return engine;
}

void measure(benchmark::State &state)
{
    if (fixture().bytes == 0) {
        state.SkipWithError("the fixture could not be written");
        return;
    }
    std::unique_ptr<VaviEngine> engine = openEngine(std::make_shared<platform::FakePasteboard>());
    if (!engine) {
        state.SkipWithError("the history did not open");
        return;
    }
    app::SettingsStorage storage;
    for (auto _ : state) {
        bool answered = false;
        const QMetaObject::Connection done =
            QObject::connect(&storage, &app::SettingsStorage::measured, [&] { answered = storage.used() > 0; });
        QElapsedTimer asked;
        asked.start();
        if (storage.engine())
            storage.measure();
        else
            storage.setEngine(engine.get());
        const bool came = enginebench::spinUntil([&] { return answered; }, 60);
        const double toAnswer = static_cast<double>(asked.nsecsElapsed()) / 1e6;
        QObject::disconnect(done);
        if (!came) {
            state.SkipWithError("no measurement came");
            return;
        }
        // The split runs on the UI thread when the answer comes; timed on its own here.
        QElapsedTimer split;
        split.start();
        const VaviStorageBreakdown breakdown = VaviStorageBreakdown::of(engine->allItems(), storage.used());
        state.counters["measure_ms"] = toAnswer;
        state.counters["breakdown_ms"] = static_cast<double>(split.nsecsElapsed()) / 1e6;
        state.counters["used_MB"] = static_cast<double>(storage.used()) / 1e6;
        state.counters["images_MB"] = static_cast<double>(breakdown.images) / 1e6;
        state.counters["files_MB"] = static_cast<double>(breakdown.files) / 1e6;
        state.counters["text_MB"] = static_cast<double>(breakdown.text) / 1e6;
        state.counters["other_MB"] = static_cast<double>(breakdown.other) / 1e6;
    }
}

void copiesArriving(benchmark::State &state)
{
    if (fixture().bytes == 0) {
        state.SkipWithError("the fixture could not be written");
        return;
    }
    auto pasteboard = std::make_shared<platform::FakePasteboard>();
    std::unique_ptr<VaviEngine> engine = openEngine(pasteboard);
    if (!engine) {
        state.SkipWithError("the history did not open");
        return;
    }
    QQmlEngine qml;
    app::SettingsQmlModule::install(qml);
    platform::FakeLoginItem loginItem;
    platform::FakeWorkspace workspace;
    app::SettingsContext context(app::SettingsContext::Services{.loginItem = loginItem, .workspace = workspace});
    app::SettingsRouter router;
    router.open(u"history"_s);
    app::ShortcutRecorders recorders;
    QQmlComponent component(&qml, QUrl(u"qrc:/Pellmar/Settings/VaviSettingsView.qml"_s));
    if (component.isError()) {
        state.SkipWithError(component.errorString().toStdString().c_str());
        return;
    }
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(component.createWithInitialProperties({
        {u"router"_s, QVariant::fromValue<QObject *>(&router)},
        {u"engine"_s, QVariant::fromValue<QObject *>(engine.get())},
        {u"context"_s, QVariant::fromValue<QObject *>(&context)},
        {u"recorders"_s, QVariant::fromValue<QObject *>(&recorders)},
    })));
    if (!view) {
        state.SkipWithError("the settings view was not made");
        return;
    }
    QQuickWindow window;
    window.resize(820, 900);
    view->setParentItem(window.contentItem());
    view->setSize(window.size());
    window.show();
    // The page's first measurement is in before the watch starts.
    enginebench::spinUntil([] { return false; }, 2);

    for (auto _ : state) {
        enginebench::UiWatchdog watchdog;
        for (int i = 0; i < 20; ++i) {
            enginebench::copyText(*pasteboard, u"copy %1 made while the History page is open"_s.arg(i));
            engine->capture().checkPasteboard();
            // Long enough for the save each copy asks for, and the new measurement, to run.
            enginebench::spinUntil([] { return false; }, 0.7);
        }
        state.counters["longest_gap_ms"] = static_cast<double>(watchdog.longestMilliseconds());
        state.counters["longest_busy_ms"] = watchdog.longestBusyMilliseconds();
    }
    view.reset();
    engine->flushSaves();
}

const int registered = [] {
    benchmark::RegisterBenchmark("SettingsStorage/Measure", measure)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SettingsStorage/CopiesArriving", copiesArriving)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

int main(int argc, char **argv)
{
    return librarybench::runOffscreen(argc, argv);
}
