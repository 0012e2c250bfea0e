#pragma once

#include <QRectF>

#include <functional>

class QWindow;

namespace kit {

// Runs the frame animation of a welcome window on the welcome curve. Tests script it.
class HouseWelcomeAnimator {
public:
    using Done = std::function<void()>;

    virtual ~HouseWelcomeAnimator() = default;

    // Moves `window` from its present frame to `target` over the welcome duration and calls `done`
    // when it arrives. A new animation replaces a running one from where that one is.
    virtual void animate(QWindow *window, const QRectF &target, Done done) = 0;
    // Halts a running animation where it is; its `done` is not called.
    virtual void halt() = 0;
};

} // namespace kit
