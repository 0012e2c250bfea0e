#include "core/models/panel/VaviPanelFocus.h"

namespace vavi {

VaviPanelFocus::VaviPanelFocus(std::shared_ptr<VaviFrontmost> system, std::shared_ptr<AppActivator> activator,
                               kit::Scheduler &scheduler)
    : m_system(std::move(system)), m_activator(std::move(activator)), m_scheduler(scheduler)
{
}

VaviPanelFocus::~VaviPanelFocus() = default;

VaviPanelFocus::Front VaviPanelFocus::readFront() const
{
    // This application is active exactly when it is the front, so one question answers both.
    std::optional<VaviTargetApp> app = m_system->frontmost();
    const bool vaviActive = app && app->pid == m_system->ownPID();
    return {.app = std::move(app), .vaviActive = vaviActive};
}

std::optional<VaviTargetApp> VaviPanelFocus::panelOpening(const Front &front)
{
    ++m_generation;
    m_handedBackForPaste = false;
    if (!m_isOpen) {
        // Opened over this application's own window (the library, say), the front to return to
        // is the one last handed away, or the one remembered while the front is still held.
        if (front.app && front.app->pid != m_system->ownPID())
            m_previous = front.app;
        else if (m_handingBackTo)
            m_previous = m_handingBackTo;
        else if (!m_holdsFront)
            m_previous.reset();
    }
    m_isOpen = true;
    // Already active with nothing handed away, the front is ours without asking; whether it was
    // taken for the panel stays as it was.
    if (!front.vaviActive || m_handingBackTo)
        takeFront();
    m_handingBackTo.reset();
    return m_previous;
}

bool VaviPanelFocus::activate(const VaviTargetApp &app)
{
    if (!m_system->isRunning(app))
        return false;
    ++m_generation;
    m_holdsFront = false;
    m_handingBackTo = app;
    if (m_isOpen)
        m_handedBackForPaste = true;
    return m_activator->activate(app);
}

void VaviPanelFocus::pasteLanded()
{
    if (!m_isOpen || !m_handedBackForPaste)
        return;
    m_handedBackForPaste = false;
    if (!m_system->isVaviActive())
        takeFront();
}

void VaviPanelFocus::reclaim()
{
    if (!m_isOpen || m_system->isVaviActive())
        return;
    ++m_generation;
    m_handedBackForPaste = false;
    takeFront();
}

bool VaviPanelFocus::vaviResignedActive()
{
    if (!m_isOpen) {
        m_handingBackTo.reset();
        return false;
    }
    // The front went to the paste target on purpose; the panel stays.
    if (m_handedBackForPaste)
        return false;
    m_holdsFront = false;
    return true;
}

void VaviPanelFocus::panelClosed(Close reason)
{
    if (!m_isOpen)
        return;
    m_isOpen = false;
    m_handedBackForPaste = false;
    const quint64 generation = ++m_generation;
    switch (reason) {
    case Close::dismissed:
        handBack();
        break;
    case Close::clickedOutside:
    case Close::handedOff: {
        // Wait for the click or the hand-off to settle: a click that reopens the panel or
        // activates another application in the meantime makes this hand-back stale.
        m_scheduler.after(m_settle, this, [this, generation, reason] { delayedHandBack(generation, reason); }).detach();
        break;
    }
    case Close::lostFront:
    case Close::toVavi:
        m_holdsFront = false;
        break;
    }
}

void VaviPanelFocus::takeFront()
{
    m_system->activateVavi();
    m_holdsFront = true;
}

void VaviPanelFocus::handBack()
{
    if (!m_holdsFront)
        return;
    m_holdsFront = false;
    // Another application already took the front; taking it away again would fight the user.
    if (!m_system->isVaviActive())
        return;
    if (m_previous && m_system->isRunning(*m_previous)) {
        m_handingBackTo = m_previous;
        m_activator->activate(*m_previous);
        return;
    }
    const std::optional<VaviTargetApp> behind = m_system->appBehindVavi();
    if (!behind || behind->pid == m_system->ownPID())
        return;
    m_handingBackTo = behind;
    m_activator->activate(*behind);
}

void VaviPanelFocus::delayedHandBack(quint64 generation, Close reason)
{
    if (generation != m_generation || m_isOpen)
        return;
    // Sent to another application while one of this application's windows is showing, the user
    // is not coming back to the previous application through this one.
    if (reason == Close::handedOff && m_system->showsVaviWindow()) {
        m_holdsFront = false;
        return;
    }
    handBack();
}

} // namespace vavi
