#pragma once

#include "app/library/detail/DraftSaver.h"
#include "app/library/detail/LibraryDetailModel.h"
#include "app/library/list/LibraryFileSizes.h"
#include "app/library/list/LibraryLanguages.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/core/models/LibraryRig.h"

#include <memory>

// The detail pane's model over a real view model and engine of fakes, with a manual scheduler
// for the editor's saves.
struct DetailRig {
    // Builds the view model and the detail model over the copies made so far.
    // `selectionRest` is how long a selection in quick succession waits (none: every one at once).
    app::LibraryDetailModel &make(app::PreviewMaker *previews = nullptr, app::ViewPictures *pictures = nullptr,
                                  double selectionRest = 0)
    {
        model = lib.viewModel();
        detail = std::make_unique<app::LibraryDetailModel>(app::LibraryDetailModel::Services{
            .model = *model,
            .languages = languages,
            .fileSizes = sizes,
            .scheduler = scheduler,
            .now = [this] { return lib.rig.clock->now(); },
            .home = QStringLiteral("/home/ada"),
            .pictures = pictures,
            .previews = previews,
            .selectionRest = selectionRest,
        });
        return *detail;
    }

    // The editor's saver of a copy over the view model made last, shown as the editor shows it.
    std::unique_ptr<app::DraftSaver> saver(const vavi::VaviItem &item, std::shared_ptr<kit::Worker> counter = {})
    {
        auto made = std::make_unique<app::DraftSaver>(
            app::DraftSaver::Services{.model = *model,
                                      .scheduler = scheduler,
                                      .locale = QLocale(QLocale::English, QLocale::UnitedStates),
                                      .counter = std::move(counter)},
            item.id);
        made->appear();
        return made;
    }

    // The engine's text of a copy now; "-" once it is gone.
    QString textOf(const vavi::VaviItem &item)
    {
        const std::optional<vavi::VaviItem> now = lib.engine().item(item.id);
        return now ? now->plainText() : QStringLiteral("-");
    }

    librarytest::LibraryRig lib;
    platform::ManualScheduler scheduler;
    app::LibraryLanguages languages;
    app::LibraryFileSizes sizes;
    std::unique_ptr<vavi::VaviLibraryViewModel> model;
    std::unique_ptr<app::LibraryDetailModel> detail;
};
