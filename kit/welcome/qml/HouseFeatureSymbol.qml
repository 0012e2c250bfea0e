import QtQuick
import Pellmar.HouseSettings

// The symbol of a feature tile: the named symbol at 13 points, white as the tile's text is.
HouseSymbol {
    size: 13
    color: "white"
}
