/*
 * Checks a guard that makes up a left press when a left release comes without one, so content
 * behind it sees whole clicks. For each event the caller first asks whether a press must go before
 * it, then tells the guard that the event has passed. The helper plays a run of events that way
 * and writes what is delivered as letters, which the test compares.
 */
#include "kit/widgets/menubar/MenuBarPressGuard.h"

#include <gtest/gtest.h>

namespace {

using kit::MenuBarPressGuard;

// A press lists its own button as held and a release lists none, as in real events. The odd
// position and the Shift key are there to show that a made press copies them.
QMouseEvent mouse(QEvent::Type type, Qt::MouseButton button)
{
    const QPointF at(12, 34);
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    return QMouseEvent(type, at, at, at, button, held, Qt::ShiftModifier);
}

// What the guard delivers for a run of events: "P" for a made press, then each event's kind.
std::string delivered(const std::vector<std::pair<QEvent::Type, Qt::MouseButton>> &events)
{
    MenuBarPressGuard guard;
    std::string out;
    for (const auto &[type, button] : events) {
        const QMouseEvent event = mouse(type, button);
        if (const auto made = guard.pressBefore(event)) {
            EXPECT_EQ(made->type(), QEvent::MouseButtonPress);
            EXPECT_EQ(made->button(), Qt::LeftButton);
            EXPECT_EQ(made->position(), event.position());
            EXPECT_EQ(made->modifiers(), Qt::ShiftModifier);
            out += 'P';
        }
        // Reported after the question above, so the guard judges each event by the ones before it.
        guard.passed(event);
        // Left press and release are "p" and "u", right press and release "r" and "s".
        out += type == QEvent::MouseButtonPress ? (button == Qt::LeftButton ? "p" : "r") : (button == Qt::LeftButton ? "u" : "s");
    }
    return out;
}

} // namespace

TEST(MenuBarPressGuard, EveryLeftReleaseFollowsAPress)
{
    using T = QEvent::Type;
    EXPECT_EQ(delivered({{T::MouseButtonRelease, Qt::LeftButton}}), "Pu");
    EXPECT_EQ(delivered({{T::MouseButtonPress, Qt::LeftButton}, {T::MouseButtonRelease, Qt::LeftButton}}), "pu");
    // The first release uses up the press, so the second needs one made for it.
    EXPECT_EQ(delivered({{T::MouseButtonPress, Qt::LeftButton}, {T::MouseButtonRelease, Qt::LeftButton},
                         {T::MouseButtonRelease, Qt::LeftButton}}),
              "puPu");
    EXPECT_EQ(delivered({{T::MouseButtonRelease, Qt::RightButton}}), "s");
    // A right press doesn't count for a left release, and a right release alone gets nothing
    // added.
    EXPECT_EQ(delivered({{T::MouseButtonPress, Qt::RightButton}, {T::MouseButtonRelease, Qt::LeftButton}}), "rPu");
}
