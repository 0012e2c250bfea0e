/*
 * Carries out one move at a time: the target is checked and aligned to device pixels, then either
 * set at once or handed to the animator. The stage's held size is set before the window changes
 * and brought to the final size at the end. A counter raised by every accepted move and every stop
 * ties a completion to its move, so an outdated one is ignored.
 */
#include "kit/welcome/qml/HouseWelcomeResizer.h"

#include "kit/welcome/qml/HouseWelcomeFrameAnimator.h"
#include "kit/welcome/qml/HouseWelcomeWindow.h"

#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Null for a plain QWindow, a null window or a welcome window without a stage; holding is then
// skipped.
QQuickItem *stageOf(QWindow *window)
{
    auto *welcome = qobject_cast<HouseWelcomeWindow *>(window);
    return welcome ? welcome->stage() : nullptr;
}

bool isUsable(const QRectF &frame)
{
    return std::isfinite(frame.x()) && std::isfinite(frame.y()) && std::isfinite(frame.width())
        && std::isfinite(frame.height()) && frame.width() >= 1 && frame.height() >= 1;
}

} // namespace

HouseWelcomeResizer::HouseWelcomeResizer(QWindow *window, Settled settled,
                                         std::unique_ptr<HouseWelcomeAnimator> animator, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_settled(std::move(settled))
    , m_animator(animator ? std::move(animator) : std::make_unique<HouseWelcomeFrameAnimator>())
    , m_reducesMotion([] { return false; })
{
}

HouseWelcomeResizer::~HouseWelcomeResizer() = default;

void HouseWelcomeResizer::setReducesMotion(ReducesMotion reducesMotion)
{
    // An empty function would throw when move() calls it, so it is replaced by one that answers
    // false.
    m_reducesMotion = reducesMotion ? std::move(reducesMotion) : [] { return false; };
}

QRectF HouseWelcomeResizer::aligned(const QRectF &frame, double devicePixelRatio)
{
    const double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Edges are rounded, not the size, so edges that coincide stay together. At ratio 1, left 0.4
    // and width 10.2 give edges 0 and 11, a width of 11, where rounding the width alone gives 10.
    const auto round = [ratio](double value) { return std::round(value * ratio) / ratio; };
    const double left = round(frame.left());
    const double top = round(frame.top());
    return {left, top, round(frame.right()) - left, round(frame.bottom()) - top};
}

void HouseWelcomeResizer::setFrameAsGiven(QWindow *window, const QRectF &frame)
{
    auto *welcome = qobject_cast<HouseWelcomeWindow *>(window);
    if (!welcome) {
        window->setGeometry(frame.toRect());
        return;
    }
    // On for this one call only, so frames set by other callers still go through the window's
    // clamp.
    welcome->setTakesFrameAsGiven(true);
    welcome->setFrame(frame);
    welcome->setTakesFrameAsGiven(false);
}

void HouseWelcomeResizer::hold(const QSizeF &size)
{
    if (QQuickItem *stage = stageOf(m_window))
        stage->setProperty("heldSize", size);
}

void HouseWelcomeResizer::move(const QRectF &target, bool animated)
{
    if (!m_window)
        return;
    // A frame that is not a number or has no area cannot be shown; the window stays put.
    if (!isUsable(target))
        return;
    const QRectF to = aligned(target, m_window->devicePixelRatio());
    const QRectF present(m_window->geometry());
    ++m_move;

    const bool animates = animated && (m_window->isVisible() || m_animatesHidden) && !m_reducesMotion()
                       && to != present;
    if (!animates) {
        // Ends a running animation first, or its next step would overwrite the frame set below.
        stop();
        hold(to.size());
        if (QRectF(m_window->geometry()) != to) {
            if (auto *welcome = qobject_cast<HouseWelcomeWindow *>(m_window.data()))
                welcome->setFrame(to);
            else
                m_window->setGeometry(to.toRect());
        }
        if (m_settled)
            m_settled();
        return;
    }

    // Growing, the content is laid out at its final size at once and hangs from the top;
    // shrinking, it keeps its old size and the stage clips it.
    hold({std::max(present.width(), to.width()), std::max(present.height(), to.height())});
    m_isMoving = true;
    const quint64 token = m_move;
    m_animator->animate(m_window, to, [self = QPointer(this), window = m_window, token] {
        // Fails when the resizer or window is gone, or when a newer move or a stop has raised the
        // counter.
        if (!self || self->m_move != token || !window)
            return;
        // Cleared before the callback, so a callback that starts another move does not have its
        // state overwritten.
        self->m_isMoving = false;
        // Going from 432 × 560 to 500 × 480, the stage was held at 500 × 560 and now drops to the
        // window's actual size.
        self->hold(QSizeF(window->geometry().size()));
        if (self->m_settled)
            self->m_settled();
    });
}

void HouseWelcomeResizer::stop()
{
    // Raised even when nothing is running, so a completion that still arrives late is ignored.
    ++m_move;
    if (m_isMoving && m_window) {
        m_isMoving = false;
        m_animator->halt();
    }
}

} // namespace kit
