/*
 * Checks the footer's rules as plain functions of the step and a few facts, with no window or
 * controller: which buttons appear, whether Back is offered, and how large the card is.
 */
#include "app/onboarding/VaviWelcomeFooter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vavi::VaviWelcomeStep;
namespace footer = app::VaviWelcomeFooter;
using Button = footer::Button;
using Style = Button::Style;
using Action = Button::Action;

namespace {

TEST(VaviWelcomeFooterTest, ButtonsPerStepAndState)
{
    // These two recur in several cases. Both lead to the next step and differ only in label and
    // style, so a step still lacking its permission can be passed without it.
    const Button continueButton{u"Continue"_s, Style::primary, Action::next};
    const Button notNow{u"Not Now"_s, Style::plain, Action::next};
    const struct {
        VaviWelcomeStep step;
        footer::Facts facts;
        QList<Button> buttons;
    } cases[] = {
        {VaviWelcomeStep::hello, {}, {continueButton}},
        {VaviWelcomeStep::accessibility, {}, {notNow}},
        {VaviWelcomeStep::accessibility, {.accessibilityOn = true}, {continueButton}},
        {VaviWelcomeStep::clipboard, {}, {notNow, {u"Open System Settings"_s, Style::primary, Action::openClipboardSettings}}},
        {VaviWelcomeStep::clipboard, {.clipboardAllowed = true}, {continueButton}},
        {VaviWelcomeStep::tryIt, {}, {{u"Skip"_s, Style::plain, Action::next}}},
        {VaviWelcomeStep::tryIt, {.panelOpened = true}, {continueButton}},
        {VaviWelcomeStep::done, {}, {{u"Done"_s, Style::primary, Action::finish}}},
    };
    // The lists are compared whole, so the buttons' order counts as well. Back is expected on each
    // step but the greeting, whatever the facts.
    for (const auto &c : cases) {
        const QList<Button> buttons = footer::buttons(c.step, c.facts);
        EXPECT_EQ(buttons, c.buttons) << vavi::rawValue(c.step);
        EXPECT_EQ(footer::showsBack(c.step), c.step != VaviWelcomeStep::hello);
    }
}

TEST(VaviWelcomeFooterTest, CardSizesPerStep)
{
    const QSizeF sizes[] = {{560, 520}, {580, 556}, {560, 532}, {600, 540}, {540, 500}};
    // The step's raw value is the index into `sizes`, so raw value 0 expects 560 by 520. A new or
    // reordered step needs its size at the matching place.
    for (const VaviWelcomeStep step : vavi::welcomeSteps)
        EXPECT_EQ(footer::cardSize(step), sizes[vavi::rawValue(step)]);
}

} // namespace
