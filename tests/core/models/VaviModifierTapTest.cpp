#include "core/models/VaviModifierTap.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vavi;

namespace {

using Held = VaviModifierTap::Held;
using Modifiers = VaviShortcut::Modifiers;

constexpr Held cmd = Held::command;
constexpr Held none{};

struct Step {
    enum class Kind { flags, key, mouse, reset };
    Kind kind;
    Held held;
    double time;
};

Step flags(Held held, double time)
{
    return {Step::Kind::flags, held, time};
}

Step key(double time)
{
    return {Step::Kind::key, {}, time};
}

Step mouse(double time)
{
    return {Step::Kind::mouse, {}, time};
}

Step resetting()
{
    return {Step::Kind::reset, {}, 0};
}

// A press of `held` at `down` released at `up`.
std::vector<Step> tap(Held held, double down, double up)
{
    return {flags(held, down), flags(none, up)};
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char *name;
    Modifiers watched;
    std::vector<Step> steps;
    // The times of the changes that answered true.
    std::vector<double> taps;
    bool idleAfter;
};

class VaviModifierTapTable : public testing::TestWithParam<Case> {};

TEST_P(VaviModifierTapTable, AnswersOnTheSecondReleaseOnly)
{
    const Case &c = GetParam();
    VaviModifierTap detector(c.watched, 0.25, 0.3);
    std::vector<double> taps;
    for (const Step &step : c.steps) {
        switch (step.kind) {
        case Step::Kind::flags:
            if (detector.flagsChanged(step.held, step.time))
                taps.push_back(step.time);
            break;
        case Step::Kind::key: detector.keyDown(step.time); break;
        case Step::Kind::mouse: detector.mouseDown(step.time); break;
        case Step::Kind::reset: detector.reset(); break;
        }
    }
    EXPECT_EQ(taps, c.taps);
    EXPECT_EQ(detector == VaviModifierTap(c.watched, 0.25, 0.3), c.idleAfter);
}

// Times are whole milliseconds in seconds, as the X server stamps its events.
INSTANTIATE_TEST_SUITE_P(
    Cases, VaviModifierTapTable,
    testing::Values(
        Case{"TwoQuickTaps", Modifiers::command, tap(cmd, 0.00, 0.10) + tap(cmd, 0.30, 0.40), {0.40}, true},
        Case{"PressAndGapExactlyAtTheLimits", Modifiers::command,
             tap(cmd, 10.000, 10.250) + tap(cmd, 10.550, 10.800), {10.800}, true},
        Case{"FirstPressOneMillisecondTooLong", Modifiers::command,
             tap(cmd, 10.000, 10.251) + tap(cmd, 10.300, 10.400), {}, false},
        Case{"GapOneMillisecondTooLong", Modifiers::command,
             tap(cmd, 10.000, 10.100) + tap(cmd, 10.401, 10.500), {}, false},
        Case{"SecondPressTooLongEndsIdle", Modifiers::command, tap(cmd, 0.00, 0.10) + tap(cmd, 0.30, 0.60), {},
             true},
        Case{"LongPressThenTwoTaps", Modifiers::command,
             tap(cmd, 0.00, 0.30) + tap(cmd, 0.50, 0.60) + tap(cmd, 0.70, 0.80), {0.80}, true},
        Case{"CommandThenShiftAdded", Modifiers::command,
             std::vector{flags(cmd, 0.00), flags(Held{cmd, Held::shift}, 0.05), flags(none, 0.10)}
                 + tap(cmd, 0.20, 0.25),
             {}, false},
        Case{"ChordCancelsAnEarlierTap", Modifiers::command,
             tap(cmd, 0.00, 0.10) + std::vector{flags(Held::shift, 0.15), flags(none, 0.18)} + tap(cmd, 0.20, 0.25),
             {}, false},
        Case{"LetterBetweenTheTaps", Modifiers::command, tap(cmd, 0.00, 0.10) + std::vector{key(0.15)} + tap(cmd, 0.20, 0.25),
             {}, false},
        Case{"ClickBetweenTheTaps", Modifiers::command,
             tap(cmd, 0.00, 0.10) + std::vector{mouse(0.15)} + tap(cmd, 0.20, 0.25), {}, false},
        Case{"ResetBetweenTheTaps", Modifiers::command,
             tap(cmd, 0.00, 0.10) + std::vector{resetting()} + tap(cmd, 0.20, 0.25), {}, false},
        Case{"LetterDuringTheSecondPress", Modifiers::command,
             tap(cmd, 0.00, 0.10) + std::vector{flags(cmd, 0.20), key(0.22), flags(none, 0.25)}, {}, true},
        Case{"ThreeTapsAreOne", Modifiers::command,
             tap(cmd, 0.00, 0.05) + tap(cmd, 0.10, 0.15) + tap(cmd, 0.20, 0.25), {0.15}, false},
        Case{"FourTapsAreTwo", Modifiers::command,
             tap(cmd, 0.00, 0.05) + tap(cmd, 0.10, 0.15) + tap(cmd, 0.20, 0.25) + tap(cmd, 0.30, 0.35),
             {0.15, 0.35}, true},
        Case{"FunctionHeldWithTheModifier", Modifiers::command,
             tap(Held{cmd, Held::function}, 0.00, 0.05) + tap(Held{cmd, Held::function}, 0.10, 0.15), {}, true},
        Case{"OtherModifierTappedTwice", Modifiers::command,
             tap(Held::option, 0.00, 0.05) + tap(Held::option, 0.10, 0.15), {}, true},
        Case{"ShiftWatched", Modifiers::shift, tap(Held::shift, 0.00, 0.05) + tap(Held::shift, 0.10, 0.15), {0.15},
             true},
        Case{"ControlWatched", Modifiers::control,
             tap(Held::control, 0.00, 0.05) + tap(Held::control, 0.10, 0.15), {0.15}, true},
        Case{"OptionWatchedCommandTapped", Modifiers::option, tap(cmd, 0.00, 0.05) + tap(cmd, 0.10, 0.15), {},
             true}), testenv::caseName);

TEST(VaviModifierTap, TakesTheFourShortcutBitsOnly)
{
    struct Row {
        qint64 watched;
        Held expected;
    };
    const Row rows[] = {
        {1, Held::command},
        {2, Held::shift},
        {4, Held::option},
        {8, Held::control},
        {1 | 8, {Held::command, Held::control}},
        // Bits beyond the four (16 would read as the function key) mean nothing in a shortcut.
        {16 | 32 | 4, Held::option},
        {0, none},
    };
    for (const Row &row : rows) {
        const VaviModifierTap detector(Modifiers(row.watched), 0.25, 0.3);
        EXPECT_EQ(detector.modifier, row.expected) << row.watched;
        EXPECT_EQ(detector.maxPress, 0.25);
        EXPECT_EQ(detector.maxGap, 0.3);
    }
}

TEST(VaviModifierTap, EqualityComparesTheProgress)
{
    VaviModifierTap a(Modifiers::command, 0.25, 0.3);
    VaviModifierTap b = a;
    EXPECT_FALSE(a.flagsChanged(cmd, 1.0));
    EXPECT_NE(a, b);
    EXPECT_FALSE(b.flagsChanged(cmd, 2.0));
    EXPECT_NE(a, b) << "the time of the step is part of the state";
    EXPECT_FALSE(b.flagsChanged(cmd, 1.0));
    EXPECT_EQ(a, b);
}

TEST(VaviModifierTap, HeldSetOperations)
{
    Held held{Held::command, Held::shift};
    EXPECT_EQ(held.rawValue, 3);
    EXPECT_TRUE(held.contains(Held::shift));
    EXPECT_FALSE(held.contains({Held::shift, Held::option}));
    EXPECT_TRUE(Held::shift.isSubset(held));
    held.remove(Held::command);
    held.insert(Held::function);
    EXPECT_EQ(held, (Held{Held::shift, Held::function}));
    EXPECT_EQ(held.unite(Held::control).rawValue, 2 | 16 | 8);
    EXPECT_EQ(held.intersect(Held::function), Held::function);
    EXPECT_EQ(held.subtract(Held::shift), Held::function);
    EXPECT_TRUE(held.subtract(held).isEmpty());
}

} // namespace
