#pragma once

#include <optional>

namespace kit {

// When a click on the menu-bar item opens, closes or leaves the panel. The item reports a
// click only when the button comes up, so a press on the item while the panel is open first
// closes the panel (it loses the focus with the button down) and then arrives as a click:
// that click must not open the panel again. A close with a button down is stamped, and a
// click less than 0.4 s after it does nothing. Times are readings of one monotonic clock.
struct MenuBarClickRules {
    enum class Step { none, open, close, endSession };
    // Whether a mouse button was down when the panel closed.
    enum class Buttons { up, down };

    static constexpr double clickWindow = 0.4;

    bool isOpen = false;
    std::optional<double> closedByClickAt;

    bool closedByRecentClick(double now) const;
    Step stepForClick(double now) const;
    Step stepForSessionBegin(double now) const;
    Step stepForSessionEnd(bool pointerInPanel, bool mouseDown) const;

    void opened();
    // Only while open. A close with the buttons up keeps the older stamp.
    void closed(Buttons buttons, double now);

    friend bool operator==(const MenuBarClickRules &, const MenuBarClickRules &) = default;
};

} // namespace kit
