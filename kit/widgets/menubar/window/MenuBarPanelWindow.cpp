#include "kit/widgets/menubar/window/MenuBarPanelWindow.h"

#include <QMouseEvent>

namespace kit {

MenuBarPanelWindow::MenuBarPanelWindow(QSize size)
{
    resize(size);
    setColor(Qt::transparent);
    applyFlags();
}

void MenuBarPanelWindow::setTakesKey(bool takes)
{
    m_takesKey = takes;
    applyFlags();
}

void MenuBarPanelWindow::applyFlags()
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (!m_takesKey)
        flags |= Qt::WindowDoesNotAcceptFocus;
    setFlags(flags);
}

bool MenuBarPanelWindow::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QQuickWindow::event(event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const std::unique_ptr<QMouseEvent> press = m_pressGuard.pressBefore(*mouse);
    if (!press) {
        const bool handled = QQuickWindow::event(event);
        m_pressGuard.passed(*mouse);
        return handled;
    }
    QQuickWindow::event(press.get());
    // The release is handed on as a copy made like the press: the one the system delivered
    // belongs to no press the scene saw, and would not reach what the press grabbed.
    QMouseEvent release(QEvent::MouseButtonRelease, mouse->position(), mouse->scenePosition(), mouse->globalPosition(),
                        mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
    release.setTimestamp(mouse->timestamp());
    QQuickWindow::event(&release);
    m_pressGuard.passed(*mouse);
    event->setAccepted(release.isAccepted());
    return true;
}

} // namespace kit
