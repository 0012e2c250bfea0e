#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kit {

// The maths of the settings kit's controls for their views to bind to: the pill's widths and
// brightness (PillButtonStyle), the segmented control's pill (SegmentGeometry) and the colour
// tile's shape (ColourTileGeometry). A minimum width is a number, or anything else for none.
class HouseSettingsControlsQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(HouseSettingsControls)
    QML_SINGLETON
    Q_PROPERTY(double pillStandardMinWidth READ pillStandardMinWidth CONSTANT)
    Q_PROPERTY(double segmentSpacing READ segmentSpacing CONSTANT)
public:
    using QObject::QObject;

    static double pillStandardMinWidth();
    static double segmentSpacing();

    Q_INVOKABLE double pillLabelWidth(double labelNatural, const QVariant &minWidth) const;
    Q_INVOKABLE double pillWidth(double labelNatural, const QVariant &minWidth) const;
    Q_INVOKABLE double pillBrightness(bool pressed, bool hovering) const;

    Q_INVOKABLE double segmentWidth(double count, double width) const;
    Q_INVOKABLE double segmentPillX(double count, double index, double width) const;
    // The segment hovered after the pointer entered or left `segment`; -1 for none.
    Q_INVOKABLE int segmentEntered(int hovered, int segment) const;
    Q_INVOKABLE int segmentLeft(int hovered, int segment) const;

    Q_INVOKABLE double tileSide(double size) const;
    Q_INVOKABLE double tileRadius(double size) const;
    Q_INVOKABLE double tileGlyphSize(double size) const;
    Q_INVOKABLE QColor tileOffFill(bool dark) const;
};

} // namespace kit
