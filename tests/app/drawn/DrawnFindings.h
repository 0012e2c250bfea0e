#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

class QQuickItem;
class QQuickWindow;

// What a window shows, looked at as a person and a screen reader meet it: the visible items of
// its tree against the picture it drew. Each fault found is one finding.
namespace drawntest {

enum class Fault {
    // A text cut where it does not elide on purpose.
    cut,
    // Two visible texts drawn over each other.
    overlap,
    // An item drawn outside its window or outside the card it sits in.
    outside,
    // A text too faint against what is drawn behind it.
    contrast,
    // A window larger than the screen's free area, or with its title bar off the screen.
    window,
    // A control, row or key cap a screen reader cannot name, or a list whose current row it
    // is not told of.
    unnamed,
    // A word of another desktop platform.
    word,
};

QString faultName(Fault fault);

struct Finding {
    Fault fault;
    // Which window in which state: "settings/history/pop-up For #2 dark".
    QString state;
    // The item: its QML type and object name, and its text where it has one.
    QString item;
    // What was measured.
    QString detail;

    QString line() const;
};

// Looks at `window` as drawn now, in `state`: its visible item tree walked against `picture`,
// the window grabbed at its device pixel ratio.
QList<Finding> lookAt(QQuickWindow &window, const QImage &picture, const QString &state);

// The word of another platform in `text`, or empty.
QString foreignWord(const QString &text);

// WCAG's contrast ratio of two opaque colours.
double contrastRatio(const QColor &a, const QColor &b);

} // namespace drawntest
