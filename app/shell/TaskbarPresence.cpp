#include "app/shell/TaskbarPresence.h"

#include "app/panel/window/KeyPanel.h"

#include <QGuiApplication>

namespace app {

void TaskbarPresence::setPolicy(ActivationPolicy policy)
{
    m_policy = policy;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        // The panel stays out of the taskbar whatever the policy.
        if (window->isVisible() && !qobject_cast<KeyPanel *>(window))
            adopt(*window);
    }
}

void TaskbarPresence::adopt(QWindow &window)
{
    m_taskbar.set(static_cast<std::uint32_t>(window.winId()), entry());
}

platform::X11TaskbarEntry::Entry TaskbarPresence::entry() const
{
    return m_policy == ActivationPolicy::accessory ? platform::X11TaskbarEntry::Entry::skipped
                                                   : platform::X11TaskbarEntry::Entry::shown;
}

} // namespace app
