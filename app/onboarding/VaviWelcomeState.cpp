/*
 * Holds the welcome flow's observable state and derives from it what the views show. Setters store
 * a value and emit its signal only on a real change; the constructor relays those signals to
 * footerChanged and tryItChanged, so no setter has to announce derived values itself. Derived
 * values are not cached: each getter works them out again from the fields through
 * VaviWelcomeFooter, VaviWelcomeWords or the step functions. A new input to the footer or the
 * try-it step therefore also needs its signal added in the constructor.
 */
#include "app/onboarding/VaviWelcomeState.h"

#include "app/onboarding/VaviWelcomeFooter.h"
#include "app/onboarding/VaviWelcomeWords.h"

#include <QCoreApplication>

#include <algorithm>

namespace app {

namespace {

// Sets the field before emitting, so a slot that reads the state back sees the new value. An equal
// value emits nothing, which also stops a two-way binding from going round in circles.
template <typename T, typename Signal>
void change(VaviWelcomeState *state, T &field, T value, Signal signal)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(state->*signal)();
}

} // namespace

// These are direct signal-to-signal connections, so the derived signals go out within the emit of
// the first one. For example, setPanelOpened(true) on a fresh state emits panelOpenedChanged and,
// through it, footerChanged and tryItChanged once each.
VaviWelcomeState::VaviWelcomeState(QObject *parent)
    : QObject(parent)
{
    // The footer follows the step and the three facts its buttons depend on.
    for (const auto signal : {&VaviWelcomeState::stepChanged, &VaviWelcomeState::accessibilityOnChanged,
                              &VaviWelcomeState::clipboardAllowedChanged, &VaviWelcomeState::panelOpenedChanged})
        connect(this, signal, this, &VaviWelcomeState::footerChanged);
    // The try-it step's words and caps follow everything they are worked out from.
    for (const auto signal : {&VaviWelcomeState::triggerChanged, &VaviWelcomeState::doubleTapAvailableChanged,
                              &VaviWelcomeState::copiedChanged, &VaviWelcomeState::panelOpenedChanged,
                              &VaviWelcomeState::keysDownChanged})
        connect(this, signal, this, &VaviWelcomeState::tryItChanged);
}

QVariantList VaviWelcomeState::footerButtons() const
{
    using Button = VaviWelcomeFooter::Button;
    // Both tables are indexed by the enum's integer value, so their order and length must match
    // the style and action enums of VaviWelcomeFooter::Button.
    static const char *const styles[] = {"primary", "plain", "ghost"};
    static const char *const actions[] = {"next", "back", "finish", "openClipboardSettings"};
    QVariantList out;
    const VaviWelcomeFooter::Facts facts{
        .accessibilityOn = m_accessibilityOn, .clipboardAllowed = m_clipboardAllowed, .panelOpened = m_panelOpened};
    for (const Button &button : VaviWelcomeFooter::buttons(m_step, facts))
        out.append(QVariantMap{{QStringLiteral("title"), button.title},
                               {QStringLiteral("style"), QLatin1StringView(styles[int(button.style)])},
                               {QStringLiteral("action"), QLatin1StringView(actions[int(button.action)])}});
    return out;
}

bool VaviWelcomeState::showsBack() const
{
    return VaviWelcomeFooter::showsBack(m_step);
}

QSizeF VaviWelcomeState::cardSize() const
{
    return VaviWelcomeFooter::cardSize(m_step);
}

std::optional<QString> VaviWelcomeState::triggerSymbol() const
{
    return VaviWelcomeWords::triggerSymbol(m_trigger);
}

QString VaviWelcomeState::helloHint() const
{
    return VaviWelcomeWords::helloHint(m_trigger, m_fallback);
}

QString VaviWelcomeState::helloText() const
{
    return VaviWelcomeWords::helloText(panelHint());
}

QString VaviWelcomeState::doneText() const
{
    return VaviWelcomeWords::doneText(panelHint());
}

QVariantList VaviWelcomeState::doneTips() const
{
    return VaviWelcomeWords::doneTips();
}

// The trigger and fallback share triggerChanged; every other fact here has its own signal. All
// five are relayed to tryItChanged in the constructor.
VaviWelcomeWords::TryItFacts VaviWelcomeState::tryItFacts() const
{
    return {.trigger = m_trigger,
            .fallback = m_fallback,
            .doubleTapAvailable = m_doubleTapAvailable,
            .copied = m_copied,
            .panelOpened = m_panelOpened,
            .keysDown = m_keysDown};
}

QVariantMap VaviWelcomeState::tryIt() const
{
    return VaviWelcomeWords::tryItMap(tryItFacts());
}

// A set trigger wins even when a fallback exists; the fallback counts only when the trigger is
// off, and the plain phrase only when both are missing. The result depends on these two alone, so
// triggerChanged is enough to refresh it and the sentences built around it.
QString VaviWelcomeState::panelHint() const
{
    if (const std::optional<QString> symbol = triggerSymbol())
        return QCoreApplication::translate("VaviWelcome", "Double-tap %1").arg(*symbol);
    if (m_fallback)
        return QCoreApplication::translate("VaviWelcome", "Press %1").arg(m_fallback->displayString());
    return QCoreApplication::translate("VaviWelcome", "Open Pellmar Clipboard");
}

vavi::ClipboardReading VaviWelcomeState::reading() const
{
    return m_clipboardAllowed ? vavi::ClipboardReading::allowed : vavi::ClipboardReading::notAllowed;
}

// Only works out the target from the present step and the clipboard permission; the state moves
// when the caller passes the result to setStep.
vavi::VaviWelcomeStep VaviWelcomeState::nextStep() const
{
    return vavi::next(m_step, reading());
}

vavi::VaviWelcomeStep VaviWelcomeState::previousStep() const
{
    return vavi::back(m_step, reading());
}

void VaviWelcomeState::setStep(vavi::VaviWelcomeStep step)
{
    change(this, m_step, step, &VaviWelcomeState::stepChanged);
}

void VaviWelcomeState::setAccessibilityOn(bool on)
{
    change(this, m_accessibilityOn, on, &VaviWelcomeState::accessibilityOnChanged);
}

void VaviWelcomeState::setClipboardAllowed(bool allowed)
{
    change(this, m_clipboardAllowed, allowed, &VaviWelcomeState::clipboardAllowedChanged);
}

void VaviWelcomeState::setCopied(bool copied)
{
    change(this, m_copied, copied, &VaviWelcomeState::copiedChanged);
}

void VaviWelcomeState::setPanelOpened(bool opened)
{
    change(this, m_panelOpened, opened, &VaviWelcomeState::panelOpenedChanged);
}

void VaviWelcomeState::setKeysDown(int count)
{
    // Clamped before the comparison: 3 is stored as 2, and if 2 was already held no signal goes
    // out.
    change(this, m_keysDown, std::clamp(count, 0, mostKeysDown), &VaviWelcomeState::keysDownChanged);
}

void VaviWelcomeState::setOpensAtLogin(bool opens)
{
    change(this, m_opensAtLogin, opens, &VaviWelcomeState::opensAtLoginChanged);
}

void VaviWelcomeState::setHighlight(int row)
{
    change(this, m_highlight, row, &VaviWelcomeState::highlightChanged);
}

void VaviWelcomeState::setDoubleTapAvailable(bool available)
{
    change(this, m_doubleTapAvailable, available, &VaviWelcomeState::doubleTapAvailableChanged);
}

void VaviWelcomeState::setTrigger(vavi::VaviPanelTrigger trigger, std::optional<vavi::VaviShortcut> fallback)
{
    // Two fields share one signal, so both are stored before it is emitted. Two calls to change
    // would let a slot see the new trigger beside the old fallback.
    if (trigger == m_trigger && fallback == m_fallback)
        return;
    m_trigger = trigger;
    m_fallback = fallback;
    Q_EMIT triggerChanged();
}

} // namespace app
