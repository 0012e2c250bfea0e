#pragma once

#include <QPointer>
#include <QRect>
#include <QWindow>

namespace kit {

// A window meant to show above the lock screen. On X11 the screen locker owns the screen (it
// grabs the pointer and keyboard and covers every output with its own window), and a window
// above it would defeat the lock, so there is no supported way: nothing is ever put above the
// locker. Shown with `force`, the window is an ordinary top-most window that never takes the
// focus and lets the pointer through unless it is interactive. Main thread only.
class LockScreenWindow {
public:
    // `window` is the content and must outlive this object. Whether the screen is locked
    // changes nothing here, so no lock is asked.
    explicit LockScreenWindow(QWindow &window);

    static bool isSupported() { return false; }

    QWindow &window() const { return m_window; }
    bool isOnLockScreen() const { return false; }
    void setInteractive(bool interactive);

    // Whether the window is above the lock screen afterwards: never. Without `force` nothing
    // is shown.
    bool show(const QRect &frame, bool force);
    void hide();

private:
    void applyFlags();

    QWindow &m_window;
    bool m_interactive = false;
};

} // namespace kit
