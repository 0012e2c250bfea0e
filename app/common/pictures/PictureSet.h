#pragma once

#include "app/common/pictures/AppIcons.h"
#include "app/common/pictures/DesktopIconIndex.h"
#include "app/common/pictures/EngineThumbnailSource.h"
#include "app/common/pictures/FileIcons.h"
#include "app/common/pictures/ViewPictures.h"
#include "app/common/pictures/ThumbnailCache.h"

#include <QObject>

namespace platform {
class DesktopEntries;
}

namespace vavi {
class VaviEngine;
}

namespace app {

// Everything the panel's pictures come from, built over the real engine and the installed
// applications' desktop entries: the thumbnails the engine reads, the application icons the
// entries name, the file icons. The window that shows rows makes one and hands `pictures` to
// its views; both the engine and the entries must outlive it.
class PictureSet final : public QObject {
    Q_OBJECT

public:
    PictureSet(vavi::VaviEngine &engine, platform::DesktopEntries &entries,
                    platform::IconThemeLookup::Setting theme = DesktopIconIndex::currentTheme(),
                    QObject *parent = nullptr);

    ViewPictures &pictures() { return m_pictures; }
    DesktopIconIndex &iconIndex() { return m_iconIndex; }

private:
    // In the order they rely on each other; destroyed the other way round.
    EngineThumbnailSource m_thumbnailSource;
    ThumbnailCache m_thumbnails;
    DesktopIconIndex m_iconIndex;
    AppIcons m_appIcons;
    FileIcons m_fileIcons;
    ViewPictures m_pictures;
};

} // namespace app
