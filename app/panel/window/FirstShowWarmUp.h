#pragma once

#include "platform/desktop/DesktopEntryIndex.h"
#include "platform/desktop/IconThemeLookup.h"

#include <QColor>
#include <QImage>
#include <QSizeF>

#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace app {

// A card's shadow the panel's first frame will draw: the card's size, corner radius and the
// shadow's two colours as the current appearance resolves them.
struct FirstShowShadow {
    QSizeF card;
    double cornerRadius = 0;
    QColor wide;
    QColor tight;
};

// Loads, on a thread of its own, what the panel's first view would otherwise load on the UI
// thread while it is made: the font database (fontconfig's configuration and font caches,
// some 13 ms) and ICU's locale data for dates (some 10 ms), and blurs the cards' `shadows`
// (some 10 ms), which the first frame would otherwise blur as it is drawn. All are kept for
// the whole process and may be filled from any thread. Started as the first show starts, it
// runs beside the QML engine's start and the view's compilation, which need none of them.
// The future's owner waits for it when it goes, so the work never outlives the application.
[[nodiscard]] std::future<void> warmUpForFirstShow(std::vector<FirstShowShadow> shadows = {});

// What the warm-up after the start drew for the UI thread to take over.
struct StartWarmUpDrawn {
    // The application's icon at each of `windowIconSizes`, which the panel's window would
    // otherwise draw from the icon's drawing as it is made (some 2 ms of the first show).
    std::vector<QImage> windowIcon;
};

// Loads, on a thread of its own below the UI thread's priority, what the panel's first show
// would otherwise load while the shortcut waits for its first frame and that the application
// keeps for its whole run anyway: the font database as above, the picture
// format plugins and the libraries behind them (some ten of them, opened as a first picture
// or icon file is asked its format), and the picture file of every application's icon in
// `entries` through `theme` (`DesktopIconIndex::prepare`); draws the window icon; then calls
// `done` on its thread with what it drew. It makes no QML engine and no window. Started once
// the quiet start has gone idle, so the first show finds them loaded. The future's owner waits
// for it when it goes.
[[nodiscard]] std::future<void> warmUpAfterStart(std::shared_ptr<const platform::DesktopEntryIndex> entries,
                                                 platform::IconThemeLookup::Setting theme,
                                                 std::function<void(StartWarmUpDrawn)> done);

} // namespace app
