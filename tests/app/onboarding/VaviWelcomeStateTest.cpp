/*
 * Checks the welcome flow's state object by itself, with no window, controller or event loop.
 * Every case starts from a fresh state, feeds it through its setters and reads back what it
 * derives from them. Two of the tests run tables, one for the moves between steps and one for the
 * wording of the panel's shortcut, and the last pins the limits of the held-key count.
 */
#include "app/onboarding/VaviWelcomeState.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vavi::VaviPanelTrigger;
using vavi::VaviWelcomeStep;

namespace {

TEST(VaviWelcomeStateTest, MovesSkipTheClipboardStepWhileReadingIsAllowed)
{
    // Both ends stay put: back from hello is hello, and next from done is done. With reading
    // allowed, the clipboard step drops out in both directions, so accessibility leads to tryIt
    // and tryIt goes back to accessibility.
    const struct {
        VaviWelcomeStep from;
        bool allowed;
        VaviWelcomeStep next;
        VaviWelcomeStep back;
    } cases[] = {
        {VaviWelcomeStep::hello, false, VaviWelcomeStep::accessibility, VaviWelcomeStep::hello},
        {VaviWelcomeStep::accessibility, false, VaviWelcomeStep::clipboard, VaviWelcomeStep::hello},
        {VaviWelcomeStep::accessibility, true, VaviWelcomeStep::tryIt, VaviWelcomeStep::hello},
        {VaviWelcomeStep::clipboard, false, VaviWelcomeStep::tryIt, VaviWelcomeStep::accessibility},
        {VaviWelcomeStep::tryIt, false, VaviWelcomeStep::done, VaviWelcomeStep::clipboard},
        {VaviWelcomeStep::tryIt, true, VaviWelcomeStep::done, VaviWelcomeStep::accessibility},
        {VaviWelcomeStep::done, true, VaviWelcomeStep::done, VaviWelcomeStep::tryIt},
    };
    for (const auto &c : cases) {
        app::VaviWelcomeState state;
        state.setStep(c.from);
        state.setClipboardAllowed(c.allowed);
        EXPECT_EQ(state.nextStep(), c.next) << vavi::rawValue(c.from) << c.allowed;
        // Asked of the same state as nextStep(), so this also shows that asking does not move the
        // flow.
        EXPECT_EQ(state.previousStep(), c.back) << vavi::rawValue(c.from) << c.allowed;
    }
}

TEST(VaviWelcomeStateTest, PanelHintAndTriggerSymbol)
{
    // The fallback counts only when the trigger is off: the doubleShift row has one and still says
    // to double-tap.
    const struct {
        VaviPanelTrigger trigger;
        std::optional<vavi::VaviShortcut> fallback;
        std::optional<QString> symbol;
        QString hint;
    } cases[] = {
        {VaviPanelTrigger::doubleCommand, std::nullopt, u"⌘"_s, u"Double-tap ⌘"_s},
        {VaviPanelTrigger::doubleOption, std::nullopt, u"⌥"_s, u"Double-tap ⌥"_s},
        {VaviPanelTrigger::doubleControl, std::nullopt, u"⌃"_s, u"Double-tap ⌃"_s},
        {VaviPanelTrigger::doubleShift, vavi::VaviShortcut::panelDefault, u"⇧"_s, u"Double-tap ⇧"_s},
        {VaviPanelTrigger::off, vavi::VaviShortcut::panelDefault, std::nullopt, u"Press ⌃⌘V"_s},
        {VaviPanelTrigger::off, std::nullopt, std::nullopt, u"Open Pellmar Clipboard"_s},
    };
    for (const auto &c : cases) {
        app::VaviWelcomeState state;
        state.setTrigger(c.trigger, c.fallback);
        EXPECT_EQ(state.triggerSymbol(), c.symbol) << c.hint.toStdString();
        EXPECT_EQ(state.panelHint(), c.hint);
    }
}

TEST(VaviWelcomeStateTest, KeysDownStaysWithinItsRange)
{
    app::VaviWelcomeState state;
    state.setKeysDown(5);
    EXPECT_EQ(state.keysDown(), 2);
    // The count stands at 2 here, so reading 0 afterwards proves that a negative value is clamped
    // and not ignored.
    state.setKeysDown(-1);
    EXPECT_EQ(state.keysDown(), 0);
    EXPECT_EQ(state.accessibilityName(), u"XTest"_s);
}

} // namespace
