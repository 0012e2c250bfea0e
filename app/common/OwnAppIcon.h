#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>

#include <array>
#include <vector>

namespace app {

// The application's icon at `size` pixels: the application's window icon when one is set, else
// the icon bundled with the application. Never null, also before the application object exists.
QImage ownAppIcon(QSize size = {256, 256});

// The bundled icon drawn at `size` pixels. Draws through no QIcon, pixmap or application object,
// so it may run on any thread.
QImage drawnOwnAppIcon(QSize size);

// The sizes Qt draws a window's icon at for the X11 window system when the icon is a drawing that
// scales, as the application's is: each new window draws all of them as it is made.
inline constexpr std::array<int, 4> windowIconSizes{16, 32, 64, 128};

// A window icon of `drawn` pictures, one per size, for a window made while the shortcut that
// opens it waits: Qt gives the window system these pictures as they are, drawing nothing.
QIcon windowIconOf(const std::vector<QImage> &drawn);

// The bundled icon's resource path.
inline constexpr const char *ownAppIconPath = ":/Pellmar/Common/app.orlanthe.vavi.svg";

} // namespace app
