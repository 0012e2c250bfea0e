/*
 * Runs the welcome flow as a step machine: button calls, permission reports and the opened panel
 * all end in a new step in m_state, and the queued stepChanged signal then brings followStep,
 * which swaps the running timer or key watch for the one that step needs. show() fills the state,
 * then brings up the window, then starts the watches; endWatches() undoes that last part, both
 * before new watches start and on finishing. Services are optional, so each is tested before it is
 * used.
 */
#include "app/onboarding/VaviWelcomeController.h"

#include "core/models/VaviModifierTap.h"
#include "kit/concurrency/Scheduler.h"

#include <QPointer>

namespace app {

VaviWelcomeController::VaviWelcomeController(VaviWelcomeServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

VaviWelcomeController::~VaviWelcomeController() = default;

void VaviWelcomeController::show()
{
    // The state is reset before the window is made or presented, so a repeated show starts at the
    // greeting with current values.
    m_state.setStep(vavi::VaviWelcomeStep::hello);
    m_state.setCopied(false);
    m_state.setAccessibilityOn(m_services.accessibilityTrusted && m_services.accessibilityTrusted());
    m_state.setClipboardAllowed(m_services.access && m_services.access() == vavi::VaviPasteboardAccess::allowed);
    const vavi::VaviSettings settings = m_services.settings ? m_services.settings() : vavi::VaviSettings{};
    const bool loginItem = m_services.loginItemEnabled && m_services.loginItemEnabled();
    // Until the welcome has been finished once, the choice starts on even with no login item;
    // afterwards it mirrors whether the item exists.
    m_state.setOpensAtLogin(loginItem || !settings.welcomeFinished);
    m_state.setTrigger(settings.panel.trigger, settings.panel.fallback);
    m_state.setDoubleTapAvailable(m_services.modifiers && m_services.modifiers->isAvailable());

    if (!m_window && m_services.makeWindow)
        m_window = m_services.makeWindow(*this);
    if (m_window)
        m_window->present();

    // Replacing the watches ends those of an earlier show. Each value comes by a queued hop, and
    // none reaches a controller that has gone.
    endWatches();
    const QPointer<VaviWelcomeController> self(this);
    // Turns a member function taking one value into a watch callback. The value travels inside the
    // queued call, so even a report made while the watch is being set up is handled after show()
    // has returned.
    const auto queued = [self](auto handle) {
        return [self, handle](auto value) {
            QMetaObject::invokeMethod(
                self.data(), [self, handle, value] { if (self) (self->*handle)(value); }, Qt::QueuedConnection);
        };
    };
    if (m_services.watchAccessibility)
        m_watches.push_back(m_services.watchAccessibility(queued(&VaviWelcomeController::accessibilityChanged)));
    if (m_services.watchAccess)
        m_watches.push_back(m_services.watchAccess(queued(&VaviWelcomeController::accessChanged)));
    if (m_services.watchPanelShown)
        m_watches.push_back(m_services.watchPanelShown(queued(&VaviWelcomeController::panelShownChanged)));
    m_stepWatch = connect(&m_state, &VaviWelcomeState::stepChanged, this, &VaviWelcomeController::followStep,
                          Qt::QueuedConnection);
    // The reset to hello came before the connection above, so the first step is followed by an
    // explicit call.
    QMetaObject::invokeMethod(this, &VaviWelcomeController::followStep, Qt::QueuedConnection);
}

void VaviWelcomeController::endWatches()
{
    m_watches.clear();
    disconnect(m_stepWatch);
    m_accessTimer.cancel();
    m_highlightTimer.cancel();
    m_keyWatch.reset();
    m_darken.cancel();
    m_advances.clear();
}

void VaviWelcomeController::accessibilityChanged(bool granted)
{
    m_state.setAccessibilityOn(granted);
    // A grant seen on another step only updates the state; arriving at this step later starts no
    // move by itself.
    if (granted && m_state.step() == vavi::VaviWelcomeStep::accessibility)
        advanceLater(accessibilityAdvance, vavi::VaviWelcomeStep::accessibility);
}

void VaviWelcomeController::accessChanged(vavi::VaviPasteboardAccess access)
{
    const bool allowed = access == vavi::VaviPasteboardAccess::allowed;
    m_state.setClipboardAllowed(allowed);
    if (allowed && m_state.step() == vavi::VaviWelcomeStep::clipboard)
        advanceLater(accessAdvance, vavi::VaviWelcomeStep::clipboard);
}

void VaviWelcomeController::panelShownChanged(bool shown)
{
    // Only an opening counts. Closing the panel leaves panelOpened true until installKeyWatch()
    // clears it on the next visit.
    if (!shown || m_state.step() != vavi::VaviWelcomeStep::tryIt)
        return;
    m_state.setPanelOpened(true);
    advanceLater(panelAdvance, vavi::VaviWelcomeStep::tryIt);
}

// Example: a grant at 0 s plans a move for 0.6 s; if Continue is pressed at 0.3 s, the step no
// longer equals `from` and next() is not run a second time.
void VaviWelcomeController::advanceLater(double seconds, vavi::VaviWelcomeStep from)
{
    if (!m_services.scheduler)
        return;
    // A button may move the flow meanwhile; then this move is spent.
    m_advances.push_back(m_services.scheduler->after(seconds, this, [this, from] {
        if (m_state.step() == from)
            next();
    }));
}

void VaviWelcomeController::next()
{
    m_state.setStep(m_state.nextStep());
}

void VaviWelcomeController::back()
{
    m_state.setStep(m_state.previousStep());
}

void VaviWelcomeController::followStep()
{
    // Both timers stop before the new step is looked at, so the steps that use none need no
    // cleanup of their own.
    m_accessTimer.cancel();
    m_highlightTimer.cancel();
    switch (m_state.step()) {
    case vavi::VaviWelcomeStep::hello:
        // Each visit starts on the first row, and the picture moves only while it is seen.
        m_state.setHighlight(0);
        if (m_services.scheduler)
            m_highlightTimer = m_services.scheduler->every(highlightStep, this, [this] {
                // Cycles through three rows: 0, 1, 2, then 0 again, one every 1.6 s.
                m_state.setHighlight((m_state.highlight() + 1) % 3);
            });
        m_keyWatch.reset();
        break;
    case vavi::VaviWelcomeStep::tryIt:
        installKeyWatch();
        break;
    case vavi::VaviWelcomeStep::clipboard:
        // refreshAccess returns nothing, so a new value reaches the flow through watchAccess and
        // accessChanged, not from this poll.
        if (m_services.scheduler)
            m_accessTimer = m_services.scheduler->every(accessPoll, this, [this] {
                if (m_services.refreshAccess)
                    m_services.refreshAccess();
            });
        m_keyWatch.reset();
        break;
    default:
        m_keyWatch.reset();
        break;
    }
}

void VaviWelcomeController::installKeyWatch()
{
    m_keyWatch.reset();
    m_state.setKeysDown(0);
    m_state.setPanelOpened(false);
    // A trigger that is not a modifier has no presses to count, so the step runs without a key
    // watch and keysDown stays 0.
    if (!m_services.modifiers || !vavi::modifier(m_state.trigger()))
        return;
    const QPointer<VaviWelcomeController> self(this);
    m_keyWatch = m_services.modifiers->watch([self](platform::ModifierMonitor::Event event) {
        if (self)
            self->keyFlagsChanged(event);
    });
}

void VaviWelcomeController::keyFlagsChanged(const platform::ModifierMonitor::Event &event)
{
    const std::optional<vavi::VaviShortcut::Modifiers> flag = vavi::modifier(m_state.trigger());
    if (event.kind != platform::ModifierMonitor::Event::Kind::flagsChanged || !flag)
        return;
    // Only a press of the trigger's key counts: its release leaves the flag out.
    if (!event.held.contains(vavi::VaviModifierTap(*flag, 0, 0).modifier))
        return;
    m_state.setKeysDown(m_state.keysDown() + 1);
    if (!m_services.scheduler)
        return;
    // One handle holds the fade, so a new press replaces the waiting one: presses at 0 s and 0.5 s
    // clear at 1.3 s. Once the panel has opened, the count is kept.
    m_darken = m_services.scheduler->after(keysFade, this, [this] {
        if (!m_state.panelOpened())
            m_state.setKeysDown(0);
    });
}

void VaviWelcomeController::copySample()
{
    if (m_services.copyText)
        m_services.copyText(sampleText);
    // Checked after the copy, so the check already finds the sample on the clipboard.
    if (m_services.checkPasteboard)
        m_services.checkPasteboard();
    m_state.setCopied(true);
}

void VaviWelcomeController::openClipboardSettings()
{
    // A capture is asked for first only while access was never asked for; after an answer, only
    // the settings open.
    if (m_services.access && m_services.access() == vavi::VaviPasteboardAccess::notAsked && m_services.capturePending)
        m_services.capturePending();
    if (m_services.showPrivacySettings)
        m_services.showPrivacySettings();
}

void VaviWelcomeController::openShortcutSettings()
{
    if (m_services.showShortcutSettings)
        m_services.showShortcutSettings();
}

void VaviWelcomeController::finish()
{
    if (m_state.opensAtLogin() && m_services.loginItemEnabled && !m_services.loginItemEnabled()
        && m_services.registerLoginItem)
        m_services.registerLoginItem();
    if (m_services.settings && m_services.setSettings) {
        // Read afresh rather than kept from show(), so settings changed during the flow are not
        // overwritten.
        vavi::VaviSettings settings = m_services.settings();
        settings.welcomeFinished = true;
        m_services.setSettings(settings);
    }
    // Watches end before the window hides, so no late report moves a hidden flow; the window
    // itself is kept for another show.
    endWatches();
    if (m_window)
        m_window->hide();
    if (m_services.showLibrary)
        m_services.showLibrary();
}

} // namespace app
