/*
 * Checks the rules that turn a click, or the start or end of a menu session, into one step: open,
 * close, end the session or nothing. The rules are a plain value holding the open state and the
 * time of the last close by click, and the caller passes the current time in, so no clock is
 * needed. That time lets a click arriving just after such a close be ignored instead of reopening
 * the panel.
 */
#include "kit/widgets/menubar/MenuBarClickRules.h"

#include <gtest/gtest.h>

namespace {

using kit::MenuBarClickRules;
using Step = MenuBarClickRules::Step;
using Buttons = MenuBarClickRules::Buttons;

MenuBarClickRules closedAt(std::optional<double> stamp)
{
    return MenuBarClickRules{.isOpen = false, .closedByClickAt = stamp};
}

} // namespace

TEST(MenuBarClickRules, StepsByOpenStateAndTheLastCloseByClick)
{
    struct Case {
        const char *what;
        MenuBarClickRules rules;
        double now;
        Step click;
        Step sessionBegin;
    };
    const MenuBarClickRules open{.isOpen = true, .closedByClickAt = 10};
    // A stamp blocks opening for less than 0.4 s: closed at 10, a click at 10.39 does nothing and
    // one at 10.4 opens. While open, a recent stamp doesn't matter and the click closes.
    const Case cases[] = {
        {"closed, never by a click", closedAt(std::nullopt), 10, Step::open, Step::open},
        {"0.39 s after a close by click", closedAt(10), 10.39, Step::none, Step::endSession},
        {"0.4 s after", closedAt(10), 10.4, Step::open, Step::open},
        {"0.2 s after", closedAt(10), 10.2, Step::none, Step::endSession},
        {"open", open, 10.1, Step::close, Step::endSession},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.rules.stepForClick(c.now), c.click) << c.what;
        EXPECT_EQ(c.rules.stepForSessionBegin(c.now), c.sessionBegin) << c.what;
    }

    // Each row gives open, pointer in the panel, button down and the expected step. An open panel
    // stays only when the pointer is inside with the button down; a closed one has nothing to do.
    const std::tuple<bool, bool, bool, Step> sessionEnds[] = {
        {true, true, true, Step::none},   {true, true, false, Step::close}, {true, false, true, Step::close},
        {true, false, false, Step::close}, {false, true, true, Step::none}, {false, false, false, Step::none},
    };
    for (const auto &[isOpen, inPanel, down, step] : sessionEnds)
        EXPECT_EQ((MenuBarClickRules{.isOpen = isOpen, .closedByClickAt = std::nullopt}.stepForSessionEnd(inPanel, down)),
                  step)
            << isOpen << inPanel << down;
}

TEST(MenuBarClickRules, OnlyACloseWithAButtonDownIsStamped)
{
    MenuBarClickRules rules;
    rules.closed(Buttons::down, 1);
    // Closing what is already closed leaves no stamp, even with the button down.
    EXPECT_EQ(rules, MenuBarClickRules{});
    rules.opened();
    rules.closed(Buttons::down, 5);
    EXPECT_EQ(rules.closedByClickAt, 5);
    rules.opened();
    rules.closed(Buttons::up, 8);
    EXPECT_FALSE(rules.isOpen);
    // A close with the button up keeps the earlier stamp; it neither clears it nor moves it to 8.
    EXPECT_EQ(rules.closedByClickAt, 5);

    // Closed with the button up and no earlier stamp: a click 0.1 s later opens.
    MenuBarClickRules released{.isOpen = true, .closedByClickAt = std::nullopt};
    released.closed(Buttons::up, 3);
    EXPECT_EQ(released.stepForClick(3.1), Step::open);
}
