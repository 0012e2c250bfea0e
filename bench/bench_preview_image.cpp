// The image and files previews: how long a 20-megapixel copy takes from its thumbnail to the
// sharp picture, how long six local files take to be described, and how long the UI thread is
// held while one file's look takes two seconds.
#include "app/common/preview/kinds/FileFacts.h"
#include "app/common/preview/image/PreviewImageLoad.h"
#include "app/common/pictures/ThumbnailCache.h"
#include "app/common/pictures/ThumbnailSource.h"

#include "bench/PictureBench.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

using picturebench::picture;

// Thumbnails answered by queued call, as the store answers.
class StoredThumbnails final : public app::ThumbnailSource {
public:
    void read(const QUuid &, QObject *context, Done done) override
    {
        // The call is queued on `context`, so the answer comes on a later turn of the event loop
        // and is dropped if `context` is destroyed first. The lambda holds its own copy of `bytes`
        // and does not reach back into this object.
        QMetaObject::invokeMethod(context, [done = std::move(done), bytes = bytes] { done(bytes); },
                                  Qt::QueuedConnection);
    }
    QByteArray bytes;
};

// Turns the event loop until `done`, noting the longest time between two turns.
template <typename Condition>
qint64 spinUntil(Condition done)
{
    QElapsedTimer turn;
    turn.start();
    qint64 longest = 0;
    // There is no time limit: a condition that never comes true keeps this loop turning.
    while (!done()) {
        // The 5 ms bound only stops further events from being taken; a handler that runs longer is
        // not interrupted, and that is the hold being measured.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // `restart()` returns whole milliseconds and starts the next turn, so a turn under 1 ms
        // counts as 0 and the yield and the check of `done` fall into the following turn.
        longest = std::max(longest, turn.restart());
        std::this_thread::yield();
    }
    return longest;
}

void BM_ThumbnailToSharp(benchmark::State &state, const char *format)
{
    const QSize size(5472, 3648); // 20 megapixels
    const QByteArray full = picture(size, format);
    StoredThumbnails source;
    // The thumbnail keeps the picture's shape: 320 × 3648 / 5472 is about 213.
    source.bytes = picture(QSize(320, 213), "png");
    app::ThumbnailCache thumbnails(source);
    kit::Worker decoder(u"bench"_s, kit::Worker::drop, QThread::NormalPriority);
    vavi::VaviItem copy;
    copy.kind = vavi::VaviKind::image;
    copy.image = vavi::VaviImageInfo{.type = u"public.png"_s, .width = double(size.width()), .height = double(size.height())};
    qint64 longestGap = 0;
    for (auto _ : state) {
        app::PreviewImageLoad load(
            thumbnails,
            [&full](const QUuid &, QObject *context, app::PreviewImageLoad::Done done) {
                // `full` is captured by reference, which holds because it is declared outside the
                // loop and outlives every load.
                QMetaObject::invokeMethod(context, [done = std::move(done), &full] { done(full); },
                                          Qt::QueuedConnection);
            },
            decoder);
        // A new id makes each iteration a copy not shown before, so an earlier iteration's
        // thumbnail cannot answer for it.
        copy.id = QUuid::createUuid();
        load.show(copy);
        // The sharp picture is recognised by its width of exactly 3000; the 320-pixel thumbnail
        // does not end the wait. If the loader's target width changes, this number must follow, or
        // the loop never ends.
        longestGap = std::max(longestGap, spinUntil([&] { return load.image() && load.image()->width() == 3000; }));
    }
    state.counters["longest_ui_gap_ms"] = double(longestGap);
}
// Wall time is used because waiting on another thread hardly shows in this thread's processor
// time.
BENCHMARK_CAPTURE(BM_ThumbnailToSharp, jpeg, "jpeg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ThumbnailToSharp, png, "png")->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes `count` files of 1000, 2000, 3000 bytes and so on, named "file 0.pdf" upwards, and
// returns a copy listing them in that order. The folder must outlive the copy's use, since only
// paths are kept.
vavi::VaviItem filesIn(const QString &folder, int count)
{
    vavi::VaviItem copy;
    copy.kind = vavi::VaviKind::file;
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + u"/file "_s + QString::number(i) + u".pdf"_s;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(1000 * (i + 1), 'x'));
        paths.append(path);
    }
    copy.filePaths = paths;
    return copy;
}

// A row with an empty description is still waiting for its look. A list with no rows counts as
// described at once.
bool described(const app::FileFacts &facts)
{
    for (int row = 0; row < facts.rowCount(); ++row) {
        if (facts.data(facts.index(row), app::FileFacts::DescriptionRole).toString().isEmpty())
            return false;
    }
    return true;
}

void BM_SixLocalFiles(benchmark::State &state)
{
    QTemporaryDir folder(qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath()) + u"/bench-XXXXXX"_s);
    const vavi::VaviItem copy = filesIn(folder.path(), 6);
    qint64 longestGap = 0;
    for (auto _ : state) {
        // Made anew in each iteration so that no description is left from the last one. Its
        // construction counts in the benchmark's time but not in the gap, whose timer starts
        // inside `spinUntil`.
        app::FileFacts facts(copy, QDir::homePath());
        longestGap = std::max(longestGap, spinUntil([&] { return described(facts); }));
    }
    state.counters["longest_ui_gap_ms"] = double(longestGap);
}
BENCHMARK(BM_SixLocalFiles)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OneFileOnASlowSource(benchmark::State &state)
{
    QTemporaryDir folder(qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath()) + u"/bench-XXXXXX"_s);
    const vavi::VaviItem copy = filesIn(folder.path(), 6);
    const QString slow = copy.filePaths->constLast();
    qint64 longestGap = 0;
    for (auto _ : state) {
        // Only the last file, "file 5.pdf", sleeps before its real look; the other five go
        // straight on. A look made on the UI thread during the wait would raise the counter to
        // about 2000 ms.
        app::FileFacts facts(copy, QDir::homePath(), [slow](const QString &path) {
            if (path == slow)
                std::this_thread::sleep_for(std::chrono::seconds(2));
            return app::FileFacts::systemLook(path);
        });
        longestGap = std::max(longestGap, spinUntil([&] { return described(facts); }));
    }
    state.counters["longest_ui_gap_ms"] = double(longestGap);
}
// One iteration is enough, as each has to sit through the two-second sleep.
BENCHMARK(BM_OneFileOnASlowSource)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
