#pragma once

#include "app/common/pictures/AppIconIndex.h"
#include "app/common/pictures/AppIcons.h"
#include "app/common/pictures/FileIcons.h"
#include "app/common/pictures/ViewPictures.h"
#include "app/common/pictures/ThumbnailCache.h"

#include "FakeThumbnailSource.h"

#include <QHash>

// The applications' `Icon=` values by id, as the desktop entries would give them; none unless a
// test adds some.
class AppIconTable final : public app::AppIconIndex {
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
    app::ThumbnailCache thumbnails{source};
    AppIconTable index;
    app::AppIcons appIcons{index};
    app::FileIcons fileIcons;
    app::ViewPictures pictures{thumbnails, appIcons, fileIcons};
};
