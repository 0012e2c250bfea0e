#include "platform/x11/X11FrontApps.h"

#include "platform/session/ProcessState.h"

#include <algorithm>

namespace platform {

X11FrontApps::X11FrontApps(Entries entries, QByteArray displayName)
    : m_entries(std::move(entries)), m_windows(std::move(displayName))
{
}

std::optional<vavi::VaviTargetApp> X11FrontApps::frontmost()
{
    const std::optional<std::uint32_t> active = m_windows.activeWindow();
    if (!active)
        return std::nullopt;
    const QList<X11WindowFacts> facts = m_windows.facts({*active});
    if (facts.isEmpty() || !facts.front().pid)
        return std::nullopt;
    return appOf(*facts.front().pid, facts.front());
}

std::optional<qint32> X11FrontApps::frontmostPID()
{
    const std::optional<std::uint32_t> active = m_windows.activeWindow();
    if (!active)
        return std::nullopt;
    const QList<X11WindowFacts> facts = m_windows.facts({*active});
    return facts.isEmpty() ? std::nullopt : facts.front().pid;
}

std::optional<vavi::VaviTargetApp> X11FrontApps::appBehind(qint32 ownPID)
{
    QList<X11WindowFacts> topDown = m_windows.facts(m_windows.stackingBottomUp());
    std::reverse(topDown.begin(), topDown.end());
    const auto otherRunning = [ownPID](const X11WindowFacts &facts) {
        return facts.pid && *facts.pid != ownPID && isProcessRunning(*facts.pid);
    };
    for (const X11WindowFacts &facts : std::as_const(topDown)) {
        // Minimised windows, and windows kept out of the task bar (tool palettes, accessories),
        // are not where the user was working.
        if (facts.type == X11WindowFacts::Type::normal && !facts.hidden && !facts.skipsTaskbar && otherRunning(facts))
            return appOf(*facts.pid, facts);
    }
    // With no window left, the front goes to the desktop, as it does when the user closes the
    // last window.
    for (const X11WindowFacts &facts : std::as_const(topDown)) {
        if (facts.type == X11WindowFacts::Type::desktop && otherRunning(facts))
            return appOf(*facts.pid, facts);
    }
    return std::nullopt;
}

bool X11FrontApps::activate(qint32 pid)
{
    if (!isProcessRunning(pid))
        return false;
    const QList<X11WindowFacts> bottomUp = m_windows.facts(m_windows.stackingBottomUp());
    std::optional<std::uint32_t> shown, minimised;
    for (const X11WindowFacts &facts : bottomUp) {
        if (facts.pid != pid)
            continue;
        (facts.hidden ? minimised : shown) = facts.window;
    }
    const std::optional<std::uint32_t> window = shown ? shown : minimised;
    return window && m_windows.requestActivation(*window);
}

vavi::VaviTargetApp X11FrontApps::appOf(qint32 pid, const X11WindowFacts &facts) const
{
    vavi::VaviTargetApp app{.pid = pid};
    const std::shared_ptr<const DesktopEntryIndex> index = m_entries ? m_entries() : nullptr;
    std::optional<DesktopEntryIndex::Entry> entry;
    if (index && facts.desktopEntryID)
        entry = index->byID(*facts.desktopEntryID);
    if (index && !entry && !facts.desktopEntryID)
        entry = index->byWindowClass(facts.instanceName, facts.className);
    const std::optional<QString> windowClass = facts.className ? facts.className : facts.instanceName;
    if (entry) {
        app.bundleID = entry->id;
        app.name = entry->name;
    } else {
        // A client that names its entry is known by it even where the entry is not installed
        // where this program looks (a sandboxed application, say).
        app.bundleID = facts.desktopEntryID ? facts.desktopEntryID : windowClass;
        app.name = windowClass;
    }
    return app;
}

} // namespace platform
