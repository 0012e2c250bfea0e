#pragma once

#include "core/analysis/colour/ColorParser.h"
#include "core/analysis/colour/VaviColorFormat.h"
#include "core/records/VaviItem.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace app {

// Whether a colour reads as dark, so the texts over it are drawn white.
enum class ColourTone { light, dark };

// What the colour preview shows for one colour copy: the swatch with its caption and the
// colour in every notation. A value for one copy; another copy gets a new preview.
class PreviewColourTone final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made for a copy by the view that shows it")
    Q_PROPERTY(bool hasColour READ hasColour CONSTANT)
    Q_PROPERTY(QColor swatch READ swatch CONSTANT)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QColor captionColour READ captionColour CONSTANT)
    Q_PROPERTY(QString pasteFormat READ pasteFormatName CONSTANT)
    Q_PROPERTY(QString pastesAs READ pastesAs CONSTANT)
    Q_PROPERTY(QVariantList notations READ notations CONSTANT)

public:
    // `tone` is the caption's background: the copy's colour as `isDarkColour` judges it.
    PreviewColourTone(const vavi::VaviItem &item, ColourTone tone, QObject *parent = nullptr);

    bool hasColour() const { return m_colour.has_value(); }
    // The colour with its opacity; fully transparent when the text is no colour.
    QColor swatch() const;
    // The copy's own hex text when it has one, else the colour's hex, else empty.
    QString caption() const { return m_caption; }
    // White over a dark colour, else the near-black (29, 29, 31) in either appearance.
    QColor captionColour() const;
    // The notation the copy itself pastes in: the one its text starts with, else hex.
    vavi::VaviColorFormat pasteFormat() const { return m_pasteFormat; }
    QString pasteFormatName() const;
    QString pastesAs() const;
    // One map per notation, in list order: {format: "hex", title: "HEX", value: "#FF0000"};
    // empty when the text is no colour.
    QVariantList notations() const;

private:
    std::optional<vavi::ColorParser::RGBA> m_colour;
    QString m_caption;
    vavi::VaviColorFormat m_pasteFormat = vavi::VaviColorFormat::hex;
    ColourTone m_tone;
};

} // namespace app
