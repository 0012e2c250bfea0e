#pragma once

#include "kit/welcome/qml/HouseWelcomeAnimator.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWindow>

#include <functional>
#include <memory>

namespace kit {

// Moves a welcome window to a frame, animated on the welcome curve or at once, and says when the
// window has settled. While it animates it holds the window's stage at the larger of the two
// content sizes, so the content is laid out once and only slides; a newer move makes the
// completion of an older one do nothing (a generation number), so only the newest settles.
// Main thread only; it never keeps the window alive.
class HouseWelcomeResizer final : public QObject {
    Q_OBJECT
public:
    using Settled = std::function<void()>;
    using ReducesMotion = std::function<bool()>;

    // Without an animator the window's own frame animation is used.
    HouseWelcomeResizer(QWindow *window, Settled settled, std::unique_ptr<HouseWelcomeAnimator> animator = nullptr,
                        QObject *parent = nullptr);
    ~HouseWelcomeResizer() override;

    // Moves the window to `target` (screen coordinates), aligned to device pixels first.
    // Animated only when asked, the window is shown (or `animatesHidden`), motion is not
    // reduced and the target differs from the present frame; else at once, and then `settled`
    // runs before this returns.
    void move(const QRectF &target, bool animated);

    bool isMoving() const { return m_isMoving; }
    // Asked before each animated move; the application passes the desktop's setting. Without
    // one, motion is not reduced.
    void setReducesMotion(ReducesMotion reducesMotion);
    void setAnimatesHidden(bool animates) { m_animatesHidden = animates; }

    // `frame` with each edge rounded to the nearest device pixel.
    static QRectF aligned(const QRectF &frame, double devicePixelRatio);
    // Sets a window's frame taken as given: a welcome window skips its own clamp for it.
    static void setFrameAsGiven(QWindow *window, const QRectF &frame);

private:
    void stop();
    void hold(const QSizeF &size);

    QPointer<QWindow> m_window;
    Settled m_settled;
    std::unique_ptr<HouseWelcomeAnimator> m_animator;
    ReducesMotion m_reducesMotion;
    quint64 m_move = 0;
    bool m_isMoving = false;
    bool m_animatesHidden = false;
};

} // namespace kit
