/*
 * Tracks whether a left press is still waiting for its release and, for a left release without
 * one, builds the press to deliver first.
 */
#include "kit/widgets/menubar/MenuBarPressGuard.h"

namespace kit {

std::unique_ptr<QMouseEvent> MenuBarPressGuard::pressBefore(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton)
        return nullptr;
    if (event.type() == QEvent::MouseButtonPress) {
        pressed = true;
        return nullptr;
    }
    if (event.type() != QEvent::MouseButtonRelease || pressed)
        return nullptr;
    // At a release buttons() no longer holds the released button, so the left one is added back:
    // none held becomes left alone, right held becomes both.
    auto press = std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, event.position(), event.scenePosition(),
                                               event.globalPosition(), Qt::LeftButton, event.buttons() | Qt::LeftButton,
                                               event.modifiers(), event.pointingDevice());
    press->setTimestamp(event.timestamp());
    return press;
}

void MenuBarPressGuard::passed(const QMouseEvent &event)
{
    if (event.type() == QEvent::MouseButtonRelease && event.button() == Qt::LeftButton)
        pressed = false;
}

} // namespace kit
