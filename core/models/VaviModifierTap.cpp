#include "core/models/VaviModifierTap.h"

namespace vavi {

namespace {

// Event times arrive as milliseconds turned into seconds, and 10.55 − 10.25 is a hair above 0.3
// in binary. The limits are meant inclusively, so a difference within a nanosecond of a limit
// counts as on it.
constexpr double slack = 1e-9;

bool within(double elapsed, double limit)
{
    return elapsed <= limit + slack;
}

} // namespace

VaviModifierTap::VaviModifierTap(VaviShortcut::Modifiers watched, double longestPress, double longestGap)
    : maxPress(longestPress), maxGap(longestGap)
{
    // The shortcut bits and the held bits happen to share their values, but only these four
    // have a meaning in a stored shortcut; anything else in `watched` is dropped.
    using Modifiers = VaviShortcut::Modifiers;
    if (watched.contains(Modifiers::command))
        modifier.insert(Held::command);
    if (watched.contains(Modifiers::shift))
        modifier.insert(Held::shift);
    if (watched.contains(Modifiers::option))
        modifier.insert(Held::option);
    if (watched.contains(Modifiers::control))
        modifier.insert(Held::control);
}

bool VaviModifierTap::flagsChanged(Held held, double time)
{
    if (held == modifier) {
        // A second press counts only when it follows a short first press soon enough; any
        // other press of the modifier alone starts over.
        const bool soonAfterFirst = state.phase == Phase::firstUp && within(time - state.time, maxGap);
        state = {soonAfterFirst ? Phase::secondDown : Phase::firstDown, time};
        return false;
    }
    if (held.isEmpty()) {
        const State was = state;
        state = {};
        const bool shortPress = within(time - was.time, maxPress);
        if (was.phase == Phase::firstDown && shortPress)
            state = {Phase::firstUp, time};
        return was.phase == Phase::secondDown && shortPress;
    }
    // Another modifier, or the watched one together with another: a chord, not a tap.
    state = {};
    return false;
}

void VaviModifierTap::keyDown(double)
{
    state = {};
}

void VaviModifierTap::mouseDown(double)
{
    state = {};
}

void VaviModifierTap::reset()
{
    state = {};
}

} // namespace vavi
