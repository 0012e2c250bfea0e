/*
 * Works out the welcome window's buttons and card size from the step and the facts passed in. It
 * keeps no state, so a caller has to ask again whenever the step or a fact changes.
 */
#include "app/onboarding/VaviWelcomeFooter.h"

#include <QCoreApplication>

namespace app::VaviWelcomeFooter {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("VaviWelcome", source);
}

Button continueButton()
{
    return {text("Continue"), Button::Style::primary, Button::Action::next};
}

// Differs from Continue in title and style only; both carry the action next, so declining never
// blocks the flow.
Button notNow()
{
    return {text("Not Now"), Button::Style::plain, Button::Action::next};
}

} // namespace

bool showsBack(vavi::VaviWelcomeStep step)
{
    return step != vavi::VaviWelcomeStep::hello;
}

// Each step reads at most its own fact: on tryIt, panelOpened alone chooses between Continue and
// Skip, whatever the permissions are.
QList<Button> buttons(vavi::VaviWelcomeStep step, Facts facts)
{
    using vavi::VaviWelcomeStep;
    switch (step) {
    case VaviWelcomeStep::hello: return {continueButton()};
    case VaviWelcomeStep::accessibility: return {facts.accessibilityOn ? continueButton() : notNow()};
    case VaviWelcomeStep::clipboard:
        if (facts.clipboardAllowed)
            return {continueButton()};
        return {notNow(), {text("Open System Settings"), Button::Style::primary, Button::Action::openClipboardSettings}};
    case VaviWelcomeStep::tryIt:
        return {facts.panelOpened ? continueButton() : Button{text("Skip"), Button::Style::plain, Button::Action::next}};
    case VaviWelcomeStep::done: return {{text("Done"), Button::Style::primary, Button::Action::finish}};
    }
    return {};
}

QSizeF cardSize(vavi::VaviWelcomeStep step)
{
    using vavi::VaviWelcomeStep;
    switch (step) {
    case VaviWelcomeStep::hello: return {560, 520};
    case VaviWelcomeStep::accessibility: return {580, 556};
    case VaviWelcomeStep::clipboard: return {560, 532};
    case VaviWelcomeStep::tryIt: return {600, 540};
    case VaviWelcomeStep::done: return {540, 500};
    }
    // Reached only by a value outside the enum; it gets the greeting's size.
    return {560, 520};
}

} // namespace app::VaviWelcomeFooter
