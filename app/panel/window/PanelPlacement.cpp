#include "app/panel/window/PanelPlacement.h"

#include "app/common/WindowFrame.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// A point on a screen's edge belongs to the screen it starts, not to the one it ends, so two
// screens side by side never both hold it.
bool holds(const QRectF &rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

// The point that must lie on a screen for a card at `topLeft` to count as visible: a little
// inside its top-left corner, where the search field starts.
QPointF probe(QPointF topLeft)
{
    return {topLeft.x() + 40, topLeft.y() + 20};
}

std::optional<QRectF> firstAvailableHolding(const QList<PanelPlacement::Screen> &screens, QPointF point)
{
    for (const PanelPlacement::Screen &screen : screens) {
        if (holds(screen.available, point))
            return screen.available;
    }
    return std::nullopt;
}

QPointF centred(const QRectF &visible, QSizeF card)
{
    const double freeHeight = std::max(0.0, visible.height() - card.height());
    return {visible.center().x() - card.width() / 2, visible.top() + std::max(24.0, 0.42 * freeHeight)};
}

std::optional<double> finiteNumber(const QVariant &value)
{
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        number = value.toDouble(&ok);
        break;
    case QMetaType::QString:
        // The INI file keeps numbers as text; the whole text must be the number.
        number = value.toString().toDouble(&ok);
        break;
    default:
        return std::nullopt;
    }
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

std::optional<QRectF> PanelPlacement::workArea(const Input &input)
{
    for (const Screen &screen : input.screens) {
        if (holds(screen.frame, input.mouse))
            return screen.available;
    }
    if (input.primary && *input.primary >= 0 && *input.primary < input.screens.size())
        return input.screens.at(*input.primary).available;
    return std::nullopt;
}

QSizeF PanelPlacement::room(const QRectF &workArea)
{
    const int gap = int(edgeGap);
    return QSizeF(WindowFrame::room(workArea.toAlignedRect(), QMargins(gap, gap, gap, gap)).size());
}

std::optional<QPointF> PanelPlacement::place(const Input &input)
{
    const std::optional<QRectF> reference = workArea(input);
    if (!reference)
        return std::nullopt;
    const QRectF visible = *reference;
    const double w = input.card.width();
    const double h = input.card.height();

    QPointF corner;
    switch (input.position) {
    case vavi::VaviPanelPosition::centre:
        corner = centred(visible, input.card);
        break;
    case vavi::VaviPanelPosition::nearPointer:
        // Centred under the pointer, its top edge a little below it.
        corner = {input.mouse.x() - w / 2, input.mouse.y() + 12};
        break;
    case vavi::VaviPanelPosition::whereItWas:
        if (input.stored && firstAvailableHolding(input.screens, probe(*input.stored)))
            corner = *input.stored;
        else
            corner = centred(visible, input.card);
        break;
    }

    const QRectF clamp = firstAvailableHolding(input.screens, probe(corner)).value_or(visible);
    // Lower bounds first, upper bounds last: on a work area smaller than the card the card's
    // left and top edges stay on the screen.
    const double x = std::min(clamp.right() - w - edgeGap, std::max(corner.x(), clamp.left() + edgeGap));
    const double top = std::max(clamp.top() + edgeGap, std::min(corner.y(), clamp.bottom() - h - edgeGap));
    return QPointF(x, top);
}

QRectF PanelPlacement::windowFrame(QPointF topLeft, QSizeF card)
{
    return {topLeft.x() - leftMargin, topLeft.y() - topMargin, card.width() + leftMargin + rightMargin,
            card.height() + topMargin + bottomMargin};
}

QPointF PanelPlacement::cardTopLeft(QRectF frame)
{
    return {frame.x() + leftMargin, frame.y() + topMargin};
}

std::optional<QPointF> PanelPlacement::parseStored(const QVariant &value)
{
    QVariantList elements;
    if (value.typeId() == QMetaType::QStringList) {
        for (const QString &text : value.toStringList())
            elements.append(text);
    } else if (value.typeId() == QMetaType::QVariantList) {
        elements = value.toList();
    } else {
        return std::nullopt;
    }
    if (elements.size() != 2)
        return std::nullopt;
    const std::optional<double> x = finiteNumber(elements.at(0));
    const std::optional<double> top = finiteNumber(elements.at(1));
    if (!x || !top)
        return std::nullopt;
    return QPointF(*x, *top);
}

QVariant PanelPlacement::storedValue(QPointF topLeft)
{
    // Shortest texts that read back to the same doubles.
    return QStringList{QString::number(topLeft.x(), 'g', QLocale::FloatingPointShortest),
                       QString::number(topLeft.y(), 'g', QLocale::FloatingPointShortest)};
}

} // namespace app
