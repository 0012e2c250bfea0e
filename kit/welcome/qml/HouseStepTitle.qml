import QtQuick

// A step's title as given, 22-point bold; long titles wrap and grow downwards. It takes the
// colour its surroundings give (`color`), the card's ink by default.
Text {
    topPadding: 4
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 22
    font.weight: Font.Bold
    font.letterSpacing: -0.3
}
