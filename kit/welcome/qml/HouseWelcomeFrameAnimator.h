#pragma once

#include "kit/welcome/qml/HouseWelcomeAnimator.h"

#include <QPointer>
#include <QVariantAnimation>

namespace kit {

// The animator of a real window: Qt's animation timer steps the frame, each step taken by a
// HouseWelcomeWindow as given so that the window's own clamp does not bend the path.
class HouseWelcomeFrameAnimator final : public HouseWelcomeAnimator {
public:
    HouseWelcomeFrameAnimator();

    void animate(QWindow *window, const QRectF &target, Done done) override;
    void halt() override;

private:
    QVariantAnimation m_animation;
    QPointer<QWindow> m_window;
    Done m_done;
};

} // namespace kit
