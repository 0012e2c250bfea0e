#pragma once

#include "app/library/LibraryQmlModule.h"
#include "app/library/list/LibraryFileSizes.h"
#include "app/library/list/LibraryLanguages.h"
#include "app/library/list/LibraryListModel.h"
#include "app/library/state/LibraryActions.h"
#include "app/common/pictures/AppIcons.h"
#include "app/common/pictures/EngineThumbnailSource.h"
#include "app/common/pictures/FileIcons.h"
#include "app/common/pictures/ViewPictures.h"
#include "app/common/pictures/ThumbnailCache.h"
#include "bench/BenchApplication.h"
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
#include <optional>

// One of the library's views over the list model of the 10,000-copy corpus (400 images among
// them), in a window drawn in software offscreen, for the library's view benchmarks. Header-only
// so each benchmark program takes what it uses.
namespace librarybench {

class NoAppIcons final : public app::AppIconIndex {
public:
    std::optional<QString> iconOf(const QString &) const override { return std::nullopt; }
};

struct ViewFixture {
    panelbench::Fixture history;
    std::unique_ptr<vavi::VaviLibraryViewModel> model;
    std::unique_ptr<app::EngineThumbnailSource> source;
    std::unique_ptr<app::ThumbnailCache> thumbnails;
    NoAppIcons index;
    app::AppIcons appIcons{index};
    app::FileIcons fileIcons;
    std::unique_ptr<app::ViewPictures> pictures;
    app::LibraryActions actions{app::LibraryActions::Closures{}};
    app::LibraryLanguages languages;
    app::LibraryFileSizes sizes;
    std::unique_ptr<app::LibraryListModel> list;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QQuickItem *view = nullptr;
    bool ready = false;
    // Milliseconds from creating the view to its first frame drawn.
    double firstFrame = 0;

    // The view at `url`, `size` large, given the list and view models and `properties`; its
    // scrolling list is its `view` property.
    ViewFixture(const QUrl &url, QSize size, const QVariantMap &properties = {},
                panelbench::Pictures sealedPictures = panelbench::Pictures::entriesOnly)
        : history(sealedPictures)
    {
        using namespace Qt::StringLiterals;
        if (!history.ready)
            return;
        const vavi::Calendar calendar = vavi::Calendar::forLocale(QLocale(QLocale::English, QLocale::UnitedKingdom),
                                                                  QTimeZone("Europe/London"));
        model = std::make_unique<vavi::VaviLibraryViewModel>(*history.engine, history.clock, calendar,
                                                             QLocale(QLocale::English, QLocale::UnitedKingdom));
        source = std::make_unique<app::EngineThumbnailSource>(*history.engine);
        thumbnails = std::make_unique<app::ThumbnailCache>(*source);
        pictures = std::make_unique<app::ViewPictures>(*thumbnails, appIcons, fileIcons);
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
        QElapsedTimer timer;
        timer.start();
        QQmlComponent component(&engine, url);
        if (!component.isReady())
            return;
        QVariantMap given = properties;
        given.insert(u"listModel"_s, QVariant::fromValue<QObject *>(list.get()));
        given.insert(u"model"_s, QVariant::fromValue<QObject *>(model.get()));
        root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(given)));
        if (!root)
            return;
        window.resize(size);
        root->setParentItem(window.contentItem());
        root->setSize(size);
        window.show();
        view = root->property("view").value<QQuickItem *>();
        frame();
        firstFrame = static_cast<double>(timer.nsecsElapsed()) / 1e6;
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

    // Steps through the view from the top, `stride` points a frame, for at most `frames` frames
    // (the whole view when none); each step's time.
    std::vector<double> flick(double stride, std::optional<int> frames = std::nullopt)
    {
        std::vector<double> times;
        view->setProperty("contentY", 0);
        frame();
        const double height = view->property("contentHeight").toDouble();
        for (double y = 0; y < height && (!frames || int(times.size()) < *frames); y += stride)
            times.push_back(step([&] { view->setProperty("contentY", y); }));
        return times;
    }
};

inline void report(benchmark::State &state, const std::vector<double> &times)
{
    state.counters["p50_ms"] = panelbench::percentile(times, 0.5);
    state.counters["p99_ms"] = panelbench::percentile(times, 0.99);
    state.counters["max_ms"] = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    state.counters["frames"] = static_cast<double>(times.size());
}

// The benchmarks' main: software drawing on the offscreen platform unless one is named.
inline int runOffscreen(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return benchapp::run(argc, argv, benchapp::Kind::gui);
}

} // namespace librarybench
