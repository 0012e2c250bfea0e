#pragma once

#include "app/common/pictures/PanelAppIcons.h"
#include "app/common/pictures/PanelDesktopIconIndex.h"
#include "app/common/pictures/PanelEngineThumbnailSource.h"
#include "app/common/pictures/PanelFileIcons.h"
#include "app/common/pictures/PanelPictures.h"
#include "app/common/pictures/PanelThumbnails.h"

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
class PanelPictureSet final : public QObject {
    Q_OBJECT

public:
    PanelPictureSet(vavi::VaviEngine &engine, platform::DesktopEntries &entries,
                    platform::IconThemeLookup::Setting theme = PanelDesktopIconIndex::currentTheme(),
                    QObject *parent = nullptr);

    PanelPictures &pictures() { return m_pictures; }
    PanelDesktopIconIndex &iconIndex() { return m_iconIndex; }

private:
    // In the order they rely on each other; destroyed the other way round.
    PanelEngineThumbnailSource m_thumbnailSource;
    PanelThumbnails m_thumbnails;
    PanelDesktopIconIndex m_iconIndex;
    PanelAppIcons m_appIcons;
    PanelFileIcons m_fileIcons;
    PanelPictures m_pictures;
};

} // namespace app
