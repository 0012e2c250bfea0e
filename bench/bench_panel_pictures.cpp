// Row pictures: downsampling large copies, decoding one thumbnail, and how often scrolling a
// long history finds its thumbnails already decoded.
#include "app/common/pictures/ImageDecoding.h"
#include "app/common/pictures/ThumbnailCache.h"

#include "bench/PictureBench.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>

namespace {

using picturebench::picture;

void BM_Downsample(benchmark::State &state, const char *format)
{
    const QByteArray bytes = picture(QSize(8000, 6000), format);
    for (auto _ : state)
        benchmark::DoNotOptimize(app::ImageDecoding::downsampledImage(bytes, 3000));
}
BENCHMARK_CAPTURE(BM_Downsample, jpeg, "jpeg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Downsample, png, "png")->Unit(benchmark::kMillisecond);

void BM_ThumbnailDecode(benchmark::State &state)
{
    const QByteArray bytes = picture(QSize(320, 240), "png");
    for (auto _ : state)
        benchmark::DoNotOptimize(app::ImageDecoding::decodedImage(bytes));
}
BENCHMARK(BM_ThumbnailDecode)->Unit(benchmark::kMicrosecond);

// The store as the cache sees it: every read answered on the next turn of the event loop.
class StoreStandIn final : public app::ThumbnailSource {
public:
    void read(const QUuid &id, QObject *context, Done done) override
    {
        QMetaObject::invokeMethod(
            context, [done = std::move(done), bytes = bytes.value(id)] { done(bytes); }, Qt::QueuedConnection);
    }
    QHash<QUuid, QByteArray> bytes;
};

// 10,000 rows of which every 25th is an image (400 images), 14 rows on screen, scrolled down
// and back up: the share of image rows whose thumbnail was decoded when they came into view.
void BM_ScrollHitRate(benchmark::State &state)
{
    constexpr int rows = 10'000;
    constexpr int every = 25;
    constexpr int visible = 14;
    const QByteArray thumbnail = picture(QSize(64, 48), "png");
    double hitRate = 0;
    for (auto _ : state) {
        StoreStandIn store;
        QObject context;
        app::ThumbnailCache thumbnails(store);
        for (int row = 0; row < rows; row += every)
            store.bytes.insert(QUuid(uint(row), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), thumbnail);
        int shown = 0;
        int hits = 0;
        const auto show = [&](int row) {
            if (row % every != 0)
                return;
            const QUuid id(uint(row), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            ++shown;
            if (thumbnails.peek(id)) {
                ++hits;
                return;
            }
            // Scrolling at a reading pace: the decode lands before the next row comes.
            bool answered = false;
            thumbnails.request(id, &context, [&answered](const std::optional<QImage> &) { answered = true; });
            while (!answered)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        };
        for (int top = 0; top + visible <= rows; ++top)
            show(top + visible - 1);
        for (int top = rows - visible; top >= 0; --top)
            show(top);
        hitRate = double(hits) / shown;
    }
    state.counters["hit_rate"] = hitRate;
}
BENCHMARK(BM_ScrollHitRate)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
