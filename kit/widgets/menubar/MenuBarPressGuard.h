#pragma once

#include <QMouseEvent>

#include <memory>

namespace kit {

// Makes sure the panel sees a left press before every left release. A panel opened by a
// press elsewhere (on the status item, say) can receive the release of that press alone,
// and a control that acts on a click would then lose it. Other buttons pass unchanged.
struct MenuBarPressGuard {
    // A left press has been passed on and its release has not.
    bool pressed = false;

    // The press to deliver before `event`, made from it, when `event` is a left release
    // without a press; none otherwise. Call `passed` once `event` is delivered.
    std::unique_ptr<QMouseEvent> pressBefore(const QMouseEvent &event);
    void passed(const QMouseEvent &event);
};

} // namespace kit
