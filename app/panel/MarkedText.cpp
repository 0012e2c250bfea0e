#include "app/panel/MarkedText.h"

#include "kit/foundation/Graphemes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

namespace {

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

} // namespace

MarkedText::MarkedText(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    measure();
    relayout();
}

void MarkedText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    measure();
    relayout();
    Q_EMIT textChanged();
}

void MarkedText::setMarks(const QStringList &marks)
{
    if (marks == m_marks)
        return;
    m_marks = marks;
    relayout();
    Q_EMIT marksChanged();
}

void MarkedText::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    measure();
    relayout();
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
        relayout();
}

void MarkedText::measure()
{
    // The natural size never depends on the width given, or a layout would chase it.
    const QFontMetricsF metrics(m_font);
    setImplicitHeight(std::ceil(metrics.height()));
    setImplicitWidth(std::ceil(metrics.horizontalAdvance(oneLine(kit::graphemeUnitsPrefix(m_text, 4096)))));
}

void MarkedText::relayout()
{
    const QFontMetricsF metrics(m_font);
    // Without a width yet the line is measured as if it had a wide one.
    const double available = width() > 0 ? width() : 4096;
    const qsizetype units = std::max(minimumMeasuredUnits, qsizetype(std::ceil(available)) * measuredUnitsPerPixel);
    const QString start = oneLine(kit::graphemeUnitsPrefix(m_text, units));
    const bool cut = start.size() < m_text.size();

    QString shown = metrics.elidedText(start, Qt::ElideRight, available);
    qsizetype kept = shown.size();
    if (shown != start) {
        kept = shown.endsWith(u'…') ? shown.size() - 1 : shown.size();
    } else if (cut) {
        shown += u'…';
    }
    // Marks are looked for only in what is shown of the text itself, not in the ellipsis.
    m_ranges = PanelMarks::markRanges(QStringView(shown).first(std::min(kept, shown.size())), m_marks);
    if (shown != m_shown) {
        m_shown = shown;
        Q_EMIT shownChanged();
    }
    update();
}

void MarkedText::paint(QPainter *painter)
{
    QTextLayout layout(m_shown, m_font);
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(m_ranges.size());
    for (const PanelMarks::Range &range : m_ranges) {
        QTextLayout::FormatRange format;
        format.start = int(range.start);
        format.length = int(range.length);
        format.format.setBackground(m_markColor);
        formats.append(format);
    }
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
    if (!line.isValid())
        return;
    painter->setPen(m_color);
    painter->setFont(m_font);
    layout.draw(painter, QPointF(0, (height() - line.height()) / 2));
}

} // namespace app
