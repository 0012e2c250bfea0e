#include "app/common/pictures/AppIcons.h"
#include "app/common/pictures/EngineThumbnailSource.h"
#include "app/common/pictures/FileIcons.h"
#include "app/panel/list/PanelListModel.h"
#include "app/common/pictures/ViewPictures.h"
#include "app/panel/window/PanelQmlModule.h"
#include "app/common/pictures/ThumbnailCache.h"
#include "bench/BenchApplication.h"
#include "bench/PanelBench.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

using namespace Qt::StringLiterals;

// The panel's result list on each keystroke over 10,000 copies: the query written as
// "invoice" is typed one character at a time, each write running the search, the rows, the
// list's model and delegates and one frame of the window drawn in software offscreen. The
// budget is one frame, 16 ms, at the 99th percentile (Release). Also: flicking through the
// whole history, 400 images among it, a frame per step: frame times and how many of the
// image rows drawn already had their thumbnail.

namespace {

class NoAppIcons final : public app::AppIconIndex {
public:
    std::optional<QString> iconOf(const QString &) const override { return std::nullopt; }
};

// How long a keystroke's frames spend in the scene graph's sync (painted items such as the
// marked texts draw there) and in rendering; both the frame the change asked for and the
// grab's are counted.
class FramePhases final : public QObject {
public:
    explicit FramePhases(QQuickWindow &window)
    {
        const auto mark = [this] { m_mark = m_clock.nsecsElapsed(); };
        QObject::connect(&window, &QQuickWindow::beforeSynchronizing, this, mark, Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::afterSynchronizing, this, [this] { m_sync += since(); },
                         Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::beforeRendering, this, mark, Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::afterRendering, this, [this] { m_render += since(); },
                         Qt::DirectConnection);
        m_clock.start();
    }

    void reset() { m_sync = m_render = 0; }
    double syncMs() const { return static_cast<double>(m_sync) / 1e6; }
    double renderMs() const { return static_cast<double>(m_render) / 1e6; }

private:
    qint64 since() const { return m_clock.nsecsElapsed() - m_mark; }

    QElapsedTimer m_clock;
    qint64 m_mark = 0;
    qint64 m_sync = 0;
    qint64 m_render = 0;
};

struct ListFixture {
    // The pictures are sealed beside the history, so that scrolling over image rows decodes
    // their thumbnails as the application does.
    panelbench::Fixture panel{panelbench::Pictures::sealed};
    std::unique_ptr<app::EngineThumbnailSource> source;
    std::unique_ptr<app::ThumbnailCache> thumbnails;
    NoAppIcons index;
    app::AppIcons appIcons{index};
    app::FileIcons fileIcons;
    std::unique_ptr<app::ViewPictures> pictures;
    std::unique_ptr<app::PanelListModel> list;
    QQmlEngine engine;
    QQuickWindow window;
    FramePhases phases{window};
    std::unique_ptr<QQuickItem> root;
    QQuickItem *view = nullptr;
    bool ready = false;

    ListFixture()
    {
        if (!panel.ready)
            return;
        source = std::make_unique<app::EngineThumbnailSource>(*panel.engine);
        thumbnails = std::make_unique<app::ThumbnailCache>(*source);
        pictures = std::make_unique<app::ViewPictures>(*thumbnails, appIcons, fileIcons);
        list = std::make_unique<app::PanelListModel>(*panel.model, *panel.engine);
        app::PanelQmlModule::install(engine);
        pictures->install(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Pellmar.Panel\nPanelList {}", QUrl(u"qrc:/bench.qml"_s));
        if (!component.isReady())
            return;
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"listModel"_s, QVariant::fromValue(list.get())}, {u"pictures"_s, QVariant::fromValue(pictures.get())}})));
        if (!root)
            return;
        window.resize(440, 480);
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(440, 480));
        window.show();
        view = root->findChild<QQuickItem *>(u"list"_s);
        frame();
        ready = view != nullptr;
    }

    // Runs what the change queued and draws one frame.
    void frame()
    {
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.grabWindow());
    }
};

ListFixture &fixture()
{
    static ListFixture &made = benchapp::keep(std::make_unique<ListFixture>());
    return made;
}

void typing(benchmark::State &state, const QString &text)
{
    ListFixture &made = fixture();
    if (!made.ready) {
        state.SkipWithError("the history or the list could not be made");
        return;
    }
    vavi::VaviPanelModel &model = *made.panel.model;
    std::vector<double> times;
    // The parts of a keystroke, for reading the figures: the model's search and rows with the
    // list model's row changes; the queued work, which scrolls the list and draws the frame the
    // change asked for; the grab's frame. Across both: the views (delegates made or reused,
    // bound and laid out: all that is neither the model, a sync nor a render), the syncs
    // (painted items drawn) and the renders.
    std::vector<double> models;
    std::vector<double> delegates;
    std::vector<double> frames;
    std::vector<double> views;
    std::vector<double> syncs;
    std::vector<double> renders;
    for (auto _ : state) {
        state.PauseTiming();
        model.search().setQuery(QString());
        made.frame();
        state.ResumeTiming();
        for (qsizetype length = 1; length <= text.size(); ++length) {
            made.phases.reset();
            QElapsedTimer keystroke;
            keystroke.start();
            model.search().setQuery(model.search().query() + text.at(length - 1));
            const qint64 modelled = keystroke.nsecsElapsed();
            QCoreApplication::processEvents();
            const qint64 laidOut = keystroke.nsecsElapsed();
            benchmark::DoNotOptimize(made.window.grabWindow());
            const qint64 drawn = keystroke.nsecsElapsed();
            times.push_back(static_cast<double>(drawn) / 1e6);
            models.push_back(static_cast<double>(modelled) / 1e6);
            delegates.push_back(static_cast<double>(laidOut - modelled) / 1e6);
            frames.push_back(static_cast<double>(drawn - laidOut) / 1e6);
            views.push_back(static_cast<double>(drawn - modelled) / 1e6 - made.phases.syncMs() -
                            made.phases.renderMs());
            syncs.push_back(made.phases.syncMs());
            renders.push_back(made.phases.renderMs());
        }
    }
    panelbench::report(state, times);
    state.counters["model_p99_ms"] = panelbench::percentile(models, 0.99);
    state.counters["events_p99_ms"] = panelbench::percentile(delegates, 0.99);
    state.counters["frame_p99_ms"] = panelbench::percentile(frames, 0.99);
    state.counters["views_p99_ms"] = panelbench::percentile(views, 0.99);
    state.counters["sync_p99_ms"] = panelbench::percentile(syncs, 0.99);
    state.counters["render_p99_ms"] = panelbench::percentile(renders, 0.99);
    state.counters["results"] = static_cast<double>(model.search().results().size());
}

void scrolling(benchmark::State &state)
{
    ListFixture &made = fixture();
    if (!made.ready) {
        state.SkipWithError("the history or the list could not be made");
        return;
    }
    vavi::VaviPanelModel &model = *made.panel.model;
    std::vector<double> times;
    qint64 imageRows = 0;
    qint64 hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.search().setQuery(QString());
        made.frame();
        state.ResumeTiming();
        const double height = made.view->property("contentHeight").toDouble();
        for (double y = 0; y < height; y += 240) {
            QElapsedTimer step;
            step.start();
            made.view->setProperty("contentY", y);
            made.frame();
            times.push_back(static_cast<double>(step.nsecsElapsed()) / 1e6);
            // The image rows now in view, and which of them drew their thumbnail at once.
            for (double at = y; at < y + 480; at += 46) {
                int row = -1;
                QMetaObject::invokeMethod(made.view, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, 100),
                                          Q_ARG(qreal, at));
                const std::optional<vavi::VaviItem> item = made.list->itemAt(row);
                if (!item || item->kind != vavi::VaviKind::image)
                    continue;
                ++imageRows;
                if (made.thumbnails->peek(item->id))
                    ++hits;
            }
        }
    }
    state.counters["p50_ms"] = panelbench::percentile(times, 0.5);
    state.counters["p99_ms"] = panelbench::percentile(times, 0.99);
    state.counters["max_ms"] = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    state.counters["frames"] = static_cast<double>(times.size());
    state.counters["hit_rate"] = imageRows == 0 ? 0 : static_cast<double>(hits) / static_cast<double>(imageRows);
}

const int registered = [] {
    benchmark::RegisterBenchmark("PanelListKeystroke/invoice", typing, u"invoice"_s)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PanelListScroll", scrolling)->Iterations(2)->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return benchapp::run(argc, argv, benchapp::Kind::gui);
}
