#pragma once

#include "app/library/list/LibraryFileSizes.h"
#include "app/library/list/LibraryLanguages.h"
#include "app/library/list/LibraryListModel.h"
#include "app/library/state/LibraryActions.h"
#include "tests/core/models/LibraryRig.h"

#include <QStringList>

#include <memory>

// The library's list model over a real view model and engine of fakes (pins, paster trust and
// clock chosen by the test), with the window's actions recorded as steps.
struct LibraryListRig {
    explicit LibraryListRig(librarytest::Trusted trusted = librarytest::Trusted::yes) : lib(trusted) {}

    // Builds the view model and the list over the copies made so far.
    app::LibraryListModel &make()
    {
        model = lib.viewModel();
        list = std::make_unique<app::LibraryListModel>(app::LibraryListModel::Services{
            .model = *model,
            .actions = actions,
            .languages = languages,
            .fileSizes = sizes,
            .now = [this] { return lib.rig.clock->now(); },
            .browserName = [this] {
                ++browserAsked;
                return QStringLiteral("Firefox");
            },
            .canShare = [this] { return canShare; },
            .pictures = pictures,
        });
        return *list;
    }

    // The row of the copy whose text is `text`, or -1.
    int rowOfText(const QString &text) const
    {
        for (int row = 0; row < list->rowCount(); ++row) {
            if (const std::optional<vavi::VaviItem> item = list->itemAt(row); item && item->text == text)
                return row;
        }
        return -1;
    }
    QVariant role(int row, int role) const { return list->data(list->index(row), role); }

    librarytest::LibraryRig lib;
    QStringList steps;
    app::LibraryActions actions{app::LibraryActions::Closures{
        .quickLook = [this](const vavi::VaviItem &item) { steps.append(QStringLiteral("quick look ") + item.plainText()); },
        .saveImage = [this](const vavi::VaviItem &) { steps.append(QStringLiteral("save")); },
        .share = [this](const vavi::VaviItem &) { steps.append(QStringLiteral("share")); },
        .open = [this](const QUrl &url) { steps.append(QStringLiteral("open ") + url.toString()); },
        .reveal = [this](const QList<QUrl> &files) { steps.append(QStringLiteral("reveal ") + files.value(0).toLocalFile()); },
        .pasteAsStack = {},
        .settings = {},
    }};
    app::LibraryLanguages languages;
    app::LibraryFileSizes sizes;
    bool canShare = true;
    // Set before `make` for views that draw pictures.
    app::ViewPictures *pictures = nullptr;
    int browserAsked = 0;
    std::unique_ptr<vavi::VaviLibraryViewModel> model;
    std::unique_ptr<app::LibraryListModel> list;
};
