#pragma once

#include "app/common/pictures/PanelAppIconIndex.h"
#include "app/common/pictures/PanelAppIcons.h"
#include "app/common/pictures/PanelFileIcons.h"
#include "app/common/pictures/PanelPictures.h"
#include "app/common/pictures/PanelThumbnails.h"

#include "FakeThumbnailSource.h"

#include <QHash>

// The applications' `Icon=` values by id, as the desktop entries would give them; none unless a
// test adds some.
class AppIconTable final : public app::PanelAppIconIndex {
public:
    std::optional<QString> iconOf(const QString &id) const override
    {
        if (const auto found = icons.constFind(id); found != icons.constEnd())
            return *found;
        return std::nullopt;
    }

    QHash<QString, QString> icons;
};

// Row pictures for view tests: thumbnails from a fake source, application icons from `index`.
struct PicturesRig {
    FakeThumbnailSource source;
    app::PanelThumbnails thumbnails{source};
    AppIconTable index;
    app::PanelAppIcons appIcons{index};
    app::PanelFileIcons fileIcons;
    app::PanelPictures pictures{thumbnails, appIcons, fileIcons};
};
