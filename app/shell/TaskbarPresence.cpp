#include "app/shell/TaskbarPresence.h"

#include <QGuiApplication>

namespace app {

void TaskbarPresence::setPolicy(ActivationPolicy policy)
{
    m_policy = policy;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->isVisible())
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
