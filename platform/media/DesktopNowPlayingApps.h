#pragma once

#include "kit/widgets/media/NowPlayingMonitor.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {

class IconThemeLookup;

// What the now-playing monitor learns of a player's application from the desktop: its name
// from the desktop entry whose id the player gives, and its icon through the icon theme (or the
// entry's own picture path). Each id is looked up once, found or not. UI thread only.
kit::NowPlayingMonitor::Apps desktopNowPlayingApps(std::shared_ptr<IconThemeLookup> icons, QStringList folders,
                                                   QLocale locale);

// The media bridge in `folder` (the application's own by default), when it is there to run.
std::optional<QString> mediaBridgePath(const QString &folder = {});

} // namespace platform
