#include "app/panel/list/MarkedText.h"

#include "kit/foundation/Graphemes.h"
#include "kit/house/qml/DirectPaintNode.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

namespace {

constexpr QChar ellipsis = u'…';

// Line breaks and tabs would start a second line or jump; each becomes one space, so the
// shown text keeps the length and the positions of the original.
QString oneLine(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x2028 || u == 0x2029 || u == 0x0B || u == 0x0C)
            c = u' ';
    }
    return out;
}

// Whether any character runs right to left: then positions along the line no longer follow
// the text's order, and the cut is found by that order instead.
bool runsRightToLeft(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        switch (QChar::direction(code)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// The marks folded for looking up. Every row of a list gets the same marks on a keystroke, so
// the last ones are kept: a megabyte query is folded once, not once per row. UI thread only.
const QStringList &needlesOf(const QStringList &marks)
{
    static QStringList lastMarks;
    static QStringList lastNeedles;
    if (marks != lastMarks) {
        lastNeedles = PanelMarks::needles(marks);
        lastMarks = marks;
    }
    return lastNeedles;
}

// One line, laid out left to right whatever its text, as wide as the item.
std::unique_ptr<QTextLayout> laidOut(const QString &text, const QFont &font, double width)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    if (QTextLine line = layout->createLine(); line.isValid())
        line.setLineWidth(width);
    layout->endLayout();
    return layout;
}

} // namespace

MarkedText::MarkedText(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitHeight(std::ceil(QFontMetricsF(m_font).height()));
    relayout();
    m_stale = Stale::nothing;
}

const QString &MarkedText::shownText()
{
    ensureLaidOut();
    return m_shown;
}

const QList<PanelMarks::Range> &MarkedText::shownRanges()
{
    ensureLaidOut();
    return m_ranges;
}

void MarkedText::invalidate(Stale stale)
{
    m_stale = std::max(m_stale, stale);
    if (isVisible())
        polish();
}

void MarkedText::ensureLaidOut()
{
    switch (std::exchange(m_stale, Stale::nothing)) {
    case Stale::nothing:
        return;
    case Stale::marks:
        placeMarks();
        return;
    case Stale::layout:
        relayout();
        return;
    }
}

void MarkedText::updatePolish()
{
    // A hidden text, such as one in a row the list keeps for reuse, waits until it shows.
    if (isVisible())
        ensureLaidOut();
}

void MarkedText::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue && m_stale != Stale::nothing)
        polish();
}

void MarkedText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    invalidate(Stale::layout);
    Q_EMIT textChanged();
}

void MarkedText::setMarks(const QStringList &marks)
{
    if (marks == m_marks)
        return;
    m_marks = marks;
    invalidate(Stale::marks);
    Q_EMIT marksChanged();
}

void MarkedText::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    // The height is known at once; a layout around the text may depend on it.
    setImplicitHeight(std::ceil(QFontMetricsF(m_font).height()));
    invalidate(Stale::layout);
    Q_EMIT fontChanged();
}

void MarkedText::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void MarkedText::setMarkColor(const QColor &color)
{
    if (color == m_markColor)
        return;
    m_markColor = color;
    update();
    Q_EMIT markColorChanged();
}

void MarkedText::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        invalidate(Stale::layout);
}

void MarkedText::relayout()
{
    // Without a width yet the line is measured as if it had a wide one.
    const double available = width() > 0 ? width() : 4096;
    const qsizetype units = std::max(minimumMeasuredUnits, qsizetype(std::ceil(available)) * measuredUnitsPerPixel);
    const QString start = oneLine(kit::graphemeUnitsPrefix(m_text, units));
    const bool cut = start.size() < m_text.size();
    const bool leftToRight = !runsRightToLeft(start);
    const QFontMetricsF metrics(m_font);

    std::unique_ptr<QTextLayout> layout = laidOut(start, m_font, available);
    QString shown = start;
    qsizetype kept = start.size();
    std::optional<double> clipX;
    double naturalWidth = 0;
    if (layout->lineCount() > 0) {
        const QTextLine line = layout->lineAt(0);
        const qsizetype natural = kit::graphemeUnitsPrefix(start, naturalWidthUnits).size();
        naturalWidth = natural == start.size() ? line.naturalTextWidth()
                       : leftToRight        ? line.cursorToX(int(natural))
                                            : metrics.horizontalAdvance(start.first(natural));
        if (cut || line.naturalTextWidth() > available) {
            const double room = std::max(0.0, available - metrics.horizontalAdvance(ellipsis));
            if (leftToRight) {
                // The characters that end before the ellipsis's place; the line is drawn up to
                // there.
                const double fit = std::min(line.naturalTextWidth(), room);
                int end = line.xToCursor(fit, QTextLine::CursorOnCharacter);
                while (end > 0 && line.cursorToX(end) > fit)
                    end = layout->previousCursorPosition(end);
                kept = end;
                clipX = line.cursorToX(end);
                shown = start.first(kept) + ellipsis;
            } else {
                shown = metrics.elidedText(start, Qt::ElideRight, available);
                if (shown == start)
                    shown += ellipsis;
                kept = shown.endsWith(ellipsis) ? shown.size() - 1 : shown.size();
                layout = laidOut(shown, m_font, available);
            }
        }
    }
    m_layout = std::move(layout);
    m_kept = kept;
    m_clipX = clipX;
    const bool shownMoved = shown != m_shown;
    m_shown = shown;
    placeMarks();
    update();
    // Last: a layout may answer a new natural size with a new width, which lays out again.
    if (shownMoved)
        Q_EMIT shownChanged();
    setImplicitWidth(std::ceil(naturalWidth));
}

void MarkedText::placeMarks()
{
    // Marks are looked for only in what is shown of the text itself, not in the ellipsis.
    m_ranges = PanelMarks::neededRanges(QStringView(m_shown).first(std::min(m_kept, m_shown.size())),
                                        needlesOf(m_marks));
    QList<std::pair<double, double>> spans;
    if (m_layout->lineCount() > 0) {
        const QTextLine line = m_layout->lineAt(0);
        for (const PanelMarks::Range &range : m_ranges) {
            const double from = line.cursorToX(int(range.start));
            const double to = line.cursorToX(int(range.start + range.length));
            spans.append({std::min(from, to), std::max(from, to)});
        }
    }
    // Most rows show none of a word typed on, or show it where they did: their drawing stands.
    if (spans == m_markSpans)
        return;
    m_markSpans = std::move(spans);
    update();
    Q_EMIT marksMoved();
}

MarkedTextDrawing MarkedText::drawing() const
{
    MarkedTextDrawing drawing{
        .markSpans = m_markSpans,
        .color = m_color,
        .markColor = m_markColor,
        .clipX = m_clipX,
        .font = m_font,
    };
    if (m_layout->lineCount() > 0) {
        const QTextLine line = m_layout->lineAt(0);
        drawing.top = (height() - line.height()) / 2;
        drawing.lineHeight = line.height();
        drawing.ascent = line.ascent();
        // A cut line draws only the glyphs of what it shows: the start laid out can be
        // hundreds of characters longer than what fits.
        drawing.runs = m_clipX ? line.glyphRuns(0, int(m_kept)) : line.glyphRuns();
    }
    return drawing;
}

void MarkedText::paint(QPainter *painter)
{
    // Laid out at the frame's polish, on the UI thread; this runs while the scene is
    // synchronised, on the render thread where there is one.
    drawing().draw(*painter);
}

QSGNode *MarkedText::updatePaintNode(QSGNode *old, UpdatePaintNodeData *data)
{
    if (!kit::DirectPaintNode::serves(*this))
        return QQuickPaintedItem::updatePaintNode(old, data);
    return kit::DirectPaintNode::update(*this, old, [drawing = drawing()](QPainter &painter) { drawing.draw(painter); });
}

void MarkedTextDrawing::draw(QPainter &painter) const
{
    for (const auto &[from, to] : markSpans)
        painter.fillRect(QRectF(from, top, to - from, lineHeight).toAlignedRect(), markColor);
    painter.setPen(color);
    for (const QGlyphRun &run : runs)
        painter.drawGlyphRun(QPointF(0, top), run);
    if (!clipX)
        return;
    painter.setFont(font);
    painter.drawText(QPointF(*clipX, top + ascent), QString(ellipsis));
}

} // namespace app
