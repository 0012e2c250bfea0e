#pragma once

#include "app/panel/PanelMarks.h"

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace app {

// One line of plain text with search words marked by a tinted background, cut at its tail
// with an ellipsis when it does not fit. The text is never read as markup. Only the part
// that is shown is searched for marks, so a very long title costs no more than a short one.
class MarkedText : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QStringList marks READ marks WRITE setMarks NOTIFY marksChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor NOTIFY markColorChanged)
    // What is drawn: the start of the text that fits, then "…" when it was cut.
    Q_PROPERTY(QString shownText READ shownText NOTIFY shownChanged)

public:
    // The longest start of a text that is measured: a line is never wider than this many
    // characters of a pixel each.
    static constexpr qsizetype measuredUnitsPerPixel = 1;
    static constexpr qsizetype minimumMeasuredUnits = 256;

    explicit MarkedText(QQuickItem *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    const QStringList &marks() const { return m_marks; }
    void setMarks(const QStringList &marks);
    const QFont &font() const { return m_font; }
    void setFont(const QFont &font);
    const QColor &color() const { return m_color; }
    void setColor(const QColor &color);
    const QColor &markColor() const { return m_markColor; }
    void setMarkColor(const QColor &color);
    const QString &shownText() const { return m_shown; }
    // The marked runs of the shown text.
    const QList<PanelMarks::Range> &shownRanges() const { return m_ranges; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();
    void marksChanged();
    void fontChanged();
    void colorChanged();
    void markColorChanged();
    void shownChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // The natural size, from the text and the font alone.
    void measure();
    // Works out the shown text and its marks again, on the UI thread; painting only draws.
    void relayout();

    QString m_text;
    QStringList m_marks;
    QFont m_font;
    QColor m_color = Qt::black;
    QColor m_markColor = Qt::yellow;
    QString m_shown;
    QList<PanelMarks::Range> m_ranges;
};

} // namespace app
