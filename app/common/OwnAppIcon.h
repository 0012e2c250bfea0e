#pragma once

#include <QImage>
#include <QSize>

namespace app {

// The application's icon at `size` pixels: the application's window icon when one is set, else
// the icon bundled with the application. Never null, also before the application object exists.
QImage ownAppIcon(QSize size = {256, 256});

// The bundled icon's resource path.
inline constexpr const char *ownAppIconPath = ":/Pellmar/Common/app.orlanthe.vavi.svg";

} // namespace app
