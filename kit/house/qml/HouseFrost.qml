import QtQuick
import Pellmar.House

// The translucent material under House glass. X11 offers no blur of what lies behind a
// window, so it is the material's tint alone.
Rectangle {
    color: HouseGlassMaterial.frostFill
}
