/*
 * Sets up the frameless welcome window and guards the values written to it. Property setters
 * signal only on a real change, and frames pass a validity check and then, unless taken as given,
 * a clamp to the top of the screen's available area.
 */
#include "kit/welcome/qml/HouseWelcomeWindow.h"

#include "kit/house/HouseWelcomeMetrics.h"

#include <QScreen>

#include <cmath>

namespace kit {

HouseWelcomeWindow::HouseWelcomeWindow(QWindow *parent)
    : QQuickWindow(parent)
{
    // No maximise hint: the window manager offers neither the button nor the double click.
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
             | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setColor(Qt::transparent);
    resize(int(HouseWelcomeMetrics::width), int(firstContentHeight));
}

void HouseWelcomeWindow::setCornerRadius(double radius)
{
    // Done before the comparison: NaN never equals itself and would signal a change on every
    // write.
    if (!std::isfinite(radius) || radius < 0)
        radius = 0;
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    Q_EMIT cornerRadiusChanged();
}

void HouseWelcomeWindow::setTakesFrameAsGiven(bool takes)
{
    if (takes == m_takesFrameAsGiven)
        return;
    m_takesFrameAsGiven = takes;
    Q_EMIT takesFrameAsGivenChanged();
}

void HouseWelcomeWindow::setStage(QQuickItem *stage)
{
    if (stage == m_stage)
        return;
    // Not owned: the pointer turns null when the item is destroyed, and no stageChanged follows.
    m_stage = stage;
    Q_EMIT stageChanged();
}

void HouseWelcomeWindow::setFrame(const QRectF &frame)
{
    if (!std::isfinite(frame.x()) || !std::isfinite(frame.y()) || !std::isfinite(frame.width())
        || !std::isfinite(frame.height()) || frame.width() < 1 || frame.height() < 1)
        return;
    QRectF given = frame;
    if (!m_takesFrameAsGiven) {
        const QScreen *at = screen();
        // Without a screen the empty rectangle makes constrained() return the frame unchanged.
        given = constrained(frame, at ? QRectF(at->availableGeometry()) : QRectF());
    }
    setGeometry(given.toRect());
}

QRectF HouseWelcomeWindow::constrained(const QRectF &proposed, const QRectF &visible)
{
    if (visible.isEmpty() || proposed.top() >= visible.top())
        return proposed;
    // Only the position moves: with a visible top of 37, a top of −20 shifts down by 57. The sides
    // and the bottom are not limited.
    return proposed.translated(0, visible.top() - proposed.top());
}

} // namespace kit
