/*
 * Checks when haptic feedback is given and which route it takes. A pattern is dropped if a click
 * or key came just before; otherwise it goes to the trackpad actuators, and to the performer when
 * no actuator accepts it. Time is a number the tests move by hand, shared by the input record and
 * the haptics, so nothing sleeps.
 */
#include "kit/house/haptics/PellmarHaptics.h"
#include "platform/fake/FakeHapticDevices.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using kit::HapticPattern;
using platform::FakeHapticActuators;

namespace {

class PellmarHapticsTest : public ::testing::Test {
protected:
    // Declared first because the clocks below read it; haptics comes last because it is built from
    // the other members.
    double now = 1000.0;
    kit::InputRecency input{[this] { return now; }};
    FakeHapticActuators actuators;
    platform::FakeHapticPerformer performer;
    kit::PellmarHaptics haptics{input, &actuators, performer, [this] { return now; }};
};

} // namespace

TEST_F(PellmarHapticsTest, FreshClicksAndKeysSilenceFeedback)
{
    QCoreApplication::instance()->installEventFilter(&input);
    QObject target;
    const struct {
        const char *name;
        QEvent::Type type;
        double age;
        bool felt;
    } cases[] = {
        {"mouse up 50 ms ago", QEvent::MouseButtonRelease, 0.05, false},
        {"mouse down just now", QEvent::MouseButtonPress, 0.0, false},
        {"key up 0.2 s ago", QEvent::KeyRelease, 0.2, true},
        {"key down 0.09 s ago", QEvent::KeyPress, 0.09, false},
        {"mouse move just now", QEvent::MouseMove, 0.0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Ages the previous row's event well past the silent period, so that rows do not affect
        // one another.
        now += 10.0;
        std::unique_ptr<QEvent> event;
        if (c.type == QEvent::KeyPress || c.type == QEvent::KeyRelease)
            event = std::make_unique<QKeyEvent>(c.type, Qt::Key_A, Qt::NoModifier);
        else
            event = std::make_unique<QMouseEvent>(c.type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                                                  Qt::LeftButton, Qt::NoModifier);
        // The filter sits on the application, so it sees events sent to this plain object too.
        QCoreApplication::sendEvent(&target, event.get());
        now += c.age;
        performer.performed.clear();
        haptics.perform(HapticPattern::alignment);
        EXPECT_EQ(performer.performed.size(), c.felt ? 1 : 0);
    }
    QCoreApplication::instance()->removeEventFilter(&input);
}

TEST_F(PellmarHapticsTest, WithoutDevicesThePerformerGetsThePatternAndScansAreSpacedOut)
{
    haptics.perform(HapticPattern::levelChange);
    now += 1.0;
    haptics.perform(HapticPattern::generic);
    EXPECT_EQ(actuators.scans, 1);
    // The second request, 1 s after the first scan, made no new one; this one, 7 s after it, does.
    now += 6.0;
    haptics.perform(HapticPattern::alignment);
    EXPECT_EQ(actuators.scans, 2);
    EXPECT_EQ(performer.performed,
              (QList<HapticPattern>{HapticPattern::levelChange, HapticPattern::generic, HapticPattern::alignment}));
}

TEST_F(PellmarHapticsTest, EveryOpenActuatorIsDrivenAndKept)
{
    actuators.devices = {7, 8, 9};
    actuators.unopenable = {8};
    actuators.refusing = {9};
    haptics.perform(HapticPattern::alignment);
    haptics.perform(HapticPattern::levelChange);
    haptics.perform(HapticPattern::generic);
    using A = FakeHapticActuators::Actuation;
    // Device 8 cannot be opened and is left out. Device 9 refuses but is still tried each time,
    // and the performer stays idle because 7 accepts.
    EXPECT_EQ(actuators.actuations, (QList<A>{{7, 3}, {9, 3}, {7, 4}, {9, 4}, {7, 6}, {9, 6}}));
    EXPECT_TRUE(performer.performed.isEmpty());
    EXPECT_EQ(actuators.scans, 1);

    // Open actuators stay in use even once they refuse, and no new scan is made.
    actuators.refusing = {7, 9};
    now += 60.0;
    haptics.perform(HapticPattern::alignment);
    EXPECT_EQ(actuators.scans, 1);
    EXPECT_EQ(performer.performed, QList<HapticPattern>{HapticPattern::alignment});
}

TEST(PellmarHaptics, WithoutActuatorAccessOnlyThePerformerIsAsked)
{
    double now = 0;
    kit::InputRecency input([&now] { return now; });
    platform::FakeHapticPerformer performer;
    kit::PellmarHaptics haptics(input, nullptr, performer, [&now] { return now; });
    EXPECT_FALSE(haptics.actuateTrackpad(3));
    // No input has been seen and the clock reads 0: that must not pass for an event at time 0,
    // which would silence this pattern.
    haptics.perform(HapticPattern::alignment);
    EXPECT_EQ(performer.performed, QList<HapticPattern>{HapticPattern::alignment});
}
