#include "app/library/LibraryQmlModule.h"
#include "app/library/list/LibraryFileSizes.h"
#include "app/library/list/LibraryLanguages.h"
#include "app/library/list/LibraryListModel.h"
#include "app/library/window/LibraryActions.h"
#include "app/panel/pictures/PanelAppIcons.h"
#include "app/panel/pictures/PanelEngineThumbnailSource.h"
#include "app/panel/pictures/PanelFileIcons.h"
#include "app/panel/pictures/PanelPictures.h"
#include "app/panel/pictures/PanelThumbnails.h"
#include "bench/PanelBench.h"
#include "core/models/library/VaviLibraryViewModel.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimeZone>

#include <functional>

using namespace Qt::StringLiterals;

// The library's list column over 10,000 copies, 400 images among them, drawn in software
// offscreen: Down pressed 100 times (each move rebinds the rows whose fill or hairline
// changes and scrolls the new selection into view), and flicking through the whole list a
// frame per step. Each step's time runs from the change to its frame drawn; the budget is one
// frame, 16 ms, at the 99th percentile (Release).

namespace {

class NoAppIcons final : public app::PanelAppIconIndex {
public:
    std::optional<QString> iconOf(const QString &) const override { return std::nullopt; }
};

struct ColumnFixture {
    panelbench::Fixture history;
    std::unique_ptr<vavi::VaviLibraryViewModel> model;
    std::unique_ptr<app::PanelEngineThumbnailSource> source;
    std::unique_ptr<app::PanelThumbnails> thumbnails;
    NoAppIcons index;
    app::PanelAppIcons appIcons{index};
    app::PanelFileIcons fileIcons;
    std::unique_ptr<app::PanelPictures> pictures;
    app::LibraryActions actions{app::LibraryActions::Closures{}};
    app::LibraryLanguages languages;
    app::LibraryFileSizes sizes;
    std::unique_ptr<app::LibraryListModel> list;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QQuickItem *view = nullptr;
    bool ready = false;

    ColumnFixture()
    {
        if (!history.ready)
            return;
        const vavi::Calendar calendar = vavi::Calendar::forLocale(QLocale(QLocale::English, QLocale::UnitedKingdom),
                                                                  QTimeZone("Europe/London"));
        model = std::make_unique<vavi::VaviLibraryViewModel>(*history.engine, history.clock, calendar,
                                                             QLocale(QLocale::English, QLocale::UnitedKingdom));
        source = std::make_unique<app::PanelEngineThumbnailSource>(*history.engine);
        thumbnails = std::make_unique<app::PanelThumbnails>(*source);
        pictures = std::make_unique<app::PanelPictures>(*thumbnails, appIcons, fileIcons);
        list = std::make_unique<app::LibraryListModel>(app::LibraryListModel::Services{
            .model = *model,
            .actions = actions,
            .languages = languages,
            .fileSizes = sizes,
            .now = [clock = history.clock] { return clock->now(); },
            .browserName = {},
            .canShare = {},
            .pictures = pictures.get(),
        });
        app::LibraryQmlModule::install(engine);
        pictures->install(engine);
        QQmlComponent component(&engine, QUrl(u"qrc:/Pellmar/Library/LibraryListColumn.qml"_s));
        if (!component.isReady())
            return;
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"listModel"_s, QVariant::fromValue<QObject *>(list.get())},
             {u"model"_s, QVariant::fromValue<QObject *>(model.get())}})));
        if (!root)
            return;
        window.resize(420, 720);
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(420, 720));
        window.show();
        view = root->property("view").value<QQuickItem *>();
        frame();
        ready = view != nullptr && list->rowCount() > 0;
    }

    // Runs what the change queued and draws one frame.
    void frame()
    {
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.grabWindow());
    }

    // Milliseconds from `change` to its frame drawn.
    double step(const std::function<void()> &change)
    {
        QElapsedTimer timer;
        timer.start();
        change();
        frame();
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
};

ColumnFixture &fixture()
{
    static ColumnFixture made;
    return made;
}

void report(benchmark::State &state, const std::vector<double> &times)
{
    state.counters["p50_ms"] = panelbench::percentile(times, 0.5);
    state.counters["p99_ms"] = panelbench::percentile(times, 0.99);
    state.counters["max_ms"] = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    state.counters["frames"] = static_cast<double>(times.size());
}

void pressingDown(benchmark::State &state)
{
    ColumnFixture &made = fixture();
    if (!made.ready) {
        state.SkipWithError("the history or the column could not be made");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        made.model->setSelectedID(made.model->items().constFirst().id);
        made.view->setProperty("contentY", 0);
        made.frame();
        state.ResumeTiming();
        for (int press = 0; press < 100; ++press)
            times.push_back(made.step([&] { made.model->moveSelection(1); }));
    }
    report(state, times);
}

void flicking(benchmark::State &state)
{
    ColumnFixture &made = fixture();
    if (!made.ready) {
        state.SkipWithError("the history or the column could not be made");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        made.view->setProperty("contentY", 0);
        made.frame();
        state.ResumeTiming();
        const double height = made.view->property("contentHeight").toDouble();
        for (double y = 0; y < height; y += 240)
            times.push_back(made.step([&] { made.view->setProperty("contentY", y); }));
    }
    report(state, times);
}

const int registered = [] {
    benchmark::RegisterBenchmark("LibraryList/Down100", pressingDown)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LibraryList/Flick", flicking)->Iterations(2)->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
