/*
 * Builds the chain from engine and desktop entries to views, handing each store to those after it,
 * and passes on the icon index's `resolved` signal so views ask again.
 */
#include "app/common/pictures/PictureSet.h"

namespace app {

PictureSet::PictureSet(vavi::VaviEngine &engine, platform::DesktopEntries &entries,
                                 platform::IconThemeLookup::Setting theme, QObject *parent)
    : QObject(parent), m_thumbnailSource(engine), m_thumbnails(m_thumbnailSource), m_iconIndex(entries, std::move(theme)),
      m_appIcons(m_iconIndex), m_pictures(m_thumbnails, m_appIcons, m_fileIcons)
{
    connect(&m_iconIndex, &DesktopIconIndex::resolved, &m_pictures, &ViewPictures::appIconIndexChanged);
}

} // namespace app
