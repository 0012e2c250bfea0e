import QtQuick

// A layer effect that shows its source as far as `mask` covers it, the mask's alpha scaling the
// source's. `mask` is an item kept out of sight (visible: false) the size of the layered item; it
// is drawn for the shader alone. The panel's own shader, compiled with the application, does what
// the graphical effects' opacity mask did without loading that module, whose plugin brings Qt's
// shader compiler into the process at the first show.
ShaderEffect {
    id: effect

    required property Item mask
    property variant source
    readonly property variant maskSource: maskTexture

    fragmentShader: "qrc:/Pellmar/Panel/shaders/PanelMask.frag.qsb"

    ShaderEffectSource {
        id: maskTexture
        visible: false
        smooth: true
        sourceItem: effect.mask
    }
}
