#pragma once

#include "app/panel/list/PanelMarks.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QTextLayout>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <utility>

namespace app {

// What one marked line draws, taken on the UI thread: the shaped glyphs, the marks' spans
// behind them and where the line is cut for the ellipsis. A value, so a drawing from it never
// reads the item it came from.
struct MarkedTextDrawing {
    QList<QGlyphRun> runs;
    // The line's top within the item, and its height and ascent.
    double top = 0;
    double lineHeight = 0;
    double ascent = 0;
    QList<std::pair<double, double>> markSpans;
    QColor color;
    QColor markColor;
    // Where the shown text ends when it was cut, `runs` holding only its glyphs; the ellipsis
    // follows there in `font`.
    std::optional<double> clipX;
    QFont font;

    // Draws it in the item's coordinates.
    void draw(QPainter &painter) const;
};

// One line of plain text with search words marked by a tinted background, cut at its tail
// with an ellipsis when it does not fit. The text is never read as markup. Only the part
// that is shown is searched for marks, so a very long title costs no more than a short one.
//
// A list row sets its text on every keystroke, so a change costs one pass: changes are
// gathered until the frame's polish (or the first read of what is shown), then the start of
// the text that can show is shaped once, and that one layout gives the natural width, the
// cut and the marks' places; drawing takes that line's glyphs as they are, and new colours
// shape nothing. A row that leaves the list before the frame does no work at all. Text that
// runs right to left is cut by its logical order and shaped a second time. Drawn in software,
// the line goes straight into the window (`kit::DirectPaintNode`); other renderers get the
// painted item's texture.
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
    // The natural width is that of the text's first units only, at most this many: a longer
    // text is cut in any row, and a natural size that grew with the width given would chase
    // it in a layout.
    static constexpr qsizetype naturalWidthUnits = minimumMeasuredUnits;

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
    // Both lay out first what changed since.
    const QString &shownText();
    // The marked runs of the shown text.
    const QList<PanelMarks::Range> &shownRanges();

    // What the line draws now, as a value the scene graph may keep.
    MarkedTextDrawing drawing() const;
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();
    void marksChanged();
    void fontChanged();
    void colorChanged();
    void markColorChanged();
    void shownChanged();
    // The marks are drawn elsewhere along the text than before, or no longer, or for the first
    // time: at the frame's polish, once a change of the marks has been looked into.
    void marksMoved();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;

private:
    // What must be worked out again before the next frame.
    enum class Stale { nothing, marks, layout };
    void invalidate(Stale stale);
    void ensureLaidOut();
    // Shapes the start of the text that can show, sets the natural size and cuts it to the
    // width; then places the marks. On the UI thread; painting only draws.
    void relayout();
    // Finds the marks in the shown text and where they are drawn, and asks for a new drawing
    // only when those places moved.
    void placeMarks();

    QString m_text;
    QStringList m_marks;
    QFont m_font;
    QColor m_color = Qt::black;
    QColor m_markColor = Qt::yellow;
    QString m_shown;
    QList<PanelMarks::Range> m_ranges;
    // What is drawn: the shaped line, shown up to `m_clipX` when it is cut there with the
    // ellipsis drawn after; the marks' spans along it.
    std::unique_ptr<QTextLayout> m_layout;
    // How much of the laid-out text is shown, in UTF-16 units, before any ellipsis.
    qsizetype m_kept = 0;
    std::optional<double> m_clipX;
    QList<std::pair<double, double>> m_markSpans;
    Stale m_stale = Stale::layout;
};

} // namespace app
