import QtQuick
import Pellmar.House

// A symbol sized and coloured for a well: the caller's tint when given, else the accent when
// its row is selected and ink when not.
HouseSymbol {
    id: root

    property string symbol
    property var tint
    property bool selected: false

    name: root.symbol
    size: 15
    color: root.tint !== undefined && root.tint !== null ? root.tint
                                                          : root.selected ? House.accent : House.ink
}
