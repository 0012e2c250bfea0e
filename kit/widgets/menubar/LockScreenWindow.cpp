#include "kit/widgets/menubar/LockScreenWindow.h"

namespace kit {

LockScreenWindow::LockScreenWindow(QWindow &window) : m_window(window)
{
    applyFlags();
}

void LockScreenWindow::setInteractive(bool interactive)
{
    m_interactive = interactive;
    applyFlags();
}

bool LockScreenWindow::show(const QRect &frame, bool force)
{
    // Locked or not, there is no place above the locker to go to; only a forced show puts the
    // window up, as an ordinary one.
    if (!force)
        return false;
    m_window.setGeometry(frame);
    m_window.show();
    m_window.raise();
    return false;
}

void LockScreenWindow::hide()
{
    m_window.hide();
}

void LockScreenWindow::applyFlags()
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    if (!m_interactive)
        flags |= Qt::WindowTransparentForInput;
    m_window.setFlags(flags);
}

} // namespace kit
