/*
 * Puts together the picture provider that view tests install in their QML engine, with its
 * thumbnail, application icon and file icon parts. Each part is built from the ones declared above
 * it, so their order must stay.
 */
#pragma once

#include "app/panel/pictures/PanelAppIconIndex.h"
#include "app/panel/pictures/PanelAppIcons.h"
#include "app/panel/pictures/PanelFileIcons.h"
#include "app/panel/pictures/PanelPictures.h"
#include "app/panel/pictures/PanelThumbnails.h"

#include "FakeThumbnailSource.h"

// Row pictures for view tests: thumbnails from a fake source, no application icons.
class NoAppIcons final : public app::PanelAppIconIndex {
public:
    std::optional<QString> iconOf(const QString &) const override { return std::nullopt; }
};

struct PicturesRig {
    FakeThumbnailSource source;
    app::PanelThumbnails thumbnails{source};
    NoAppIcons index;
    app::PanelAppIcons appIcons{index};
    app::PanelFileIcons fileIcons;
    app::PanelPictures pictures{thumbnails, appIcons, fileIcons};
};
