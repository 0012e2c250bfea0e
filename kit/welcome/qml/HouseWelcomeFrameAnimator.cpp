/*
 * Steps a window's frame with one reusable Qt animation. Its value signal applies each frame and
 * its finished signal runs the stored callback, so both are connected once and every new run only
 * replaces the window, callback and end values.
 */
#include "kit/welcome/qml/HouseWelcomeFrameAnimator.h"

#include "kit/welcome/HouseWelcomeMotion.h"
#include "kit/welcome/qml/HouseWelcomeResizer.h"

#include <QWindow>

namespace kit {

HouseWelcomeFrameAnimator::HouseWelcomeFrameAnimator()
{
    // Qt takes whole milliseconds; adding 0.5 rounds 355.71 to 356.
    m_animation.setDuration(int(HouseWelcomeMotion::duration * 1000 + 0.5));
    m_animation.setEasingCurve(HouseWelcomeMotion::easingCurve());
    QObject::connect(&m_animation, &QVariantAnimation::valueChanged, [this](const QVariant &value) {
        // The pointer turns null if the window is destroyed during a run, and the remaining steps
        // then do nothing.
        if (m_window)
            HouseWelcomeResizer::setFrameAsGiven(m_window, value.toRectF());
    });
    QObject::connect(&m_animation, &QVariantAnimation::finished, [this] {
        // Taken out first: `done` may start the next animation.
        Done done = std::exchange(m_done, {});
        if (done)
            done();
    });
}

void HouseWelcomeFrameAnimator::animate(QWindow *window, const QRectF &target, Done done)
{
    halt();
    m_window = window;
    m_done = std::move(done);
    // Read after halt(), so a replacement starts where the earlier run left the window.
    m_animation.setStartValue(QRectF(window->geometry()));
    m_animation.setEndValue(target);
    m_animation.start();
}

void HouseWelcomeFrameAnimator::halt()
{
    // Cleared before the stop, so no signal raised by stopping can reach the callback.
    m_done = {};
    m_animation.stop();
}

} // namespace kit
