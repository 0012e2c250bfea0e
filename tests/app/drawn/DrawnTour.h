#pragma once

#include "tests/app/drawn/DrawnFindings.h"

#include <QList>
#include <QString>

class QQuickItem;
class QQuickWindow;

// A walk through a window's states, each looked at as drawn: the findings of every state, and
// the pictures of the main ones when PELLMAR_DRAWN_SHOTS names a folder to keep them in.
namespace drawntest {

class DrawnTour {
public:
    // `scheme` is "light" or "dark"; the screen's size and scale are read from the screen.
    explicit DrawnTour(QString scheme);

    // Lets `window` draw what changed, then looks at it as `state` ("settings/history").
    // `picture` keeps its picture among the main ones.
    enum class Picture { skip, keep };
    void look(QQuickWindow &window, const QString &state, Picture picture = Picture::skip);

    // Opens each pop-up button and each menu of `window` the person can reach now, one after
    // another, and looks at each with every entry highlighted in turn; closes them again.
    void lookAtPopUps(QQuickWindow &window, const QString &state);

    int states() const { return m_states; }
    const QList<Finding> &findings() const { return m_findings; }

    // Waits until the window has drawn a frame after the last change and its transitions of
    // `ms` milliseconds have run.
    static void settle(QQuickWindow &window, int ms = 0);

    // Every visible item below `root`, breadth first, which Repeater and list delegates are too.
    static QList<QQuickItem *> visibleItems(QQuickItem *root);

private:
    void lookAtPopUpButton(QQuickWindow &window, QQuickItem *button, const QString &state);
    void lookAtMenu(QQuickWindow &window, QObject *menu, const QString &state, QQuickItem *opener);
    void lookAtMadeMenu(QQuickWindow &window, QQuickItem *button, const QString &state);

    QString m_suffix;
    int m_states = 0;
    QList<Finding> m_findings;
};

} // namespace drawntest
