/*
 * Checks the QML side of keep-awake together with a real hold on fake sleep inhibitors. Calls on
 * the view change the shared session, and the hold then tries to match its mode. The session and
 * the hold can differ: when the system refuses an inhibitor, the session goes on and refused()
 * tells the view.
 */
#include "kit/widgets/focus/qml/KeepAwakeQml.h"

#include "kit/widgets/focus/KeepAwakeHold.h"
#include "platform/fake/FakeSleepInhibitors.h"

#include "tests/kit/widgets/focus/KeepAwakeSurroundings.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;

// Views start, change and stop the session by mode name; the hold follows the session.
TEST(KeepAwakeQml, DrivesTheSessionAndTheHoldFollows)
{
    KeepAwakeSurroundings env;
    const auto share = env.makeShare();
    platform::FakeSleepInhibitors inhibitors;
    kit::KeepAwakeHold hold(u"Pellmar"_s, inhibitors);
    kit::KeepAwakeQml awake(*share, &hold);
    QSignalSpy changes(&awake, &kit::KeepAwakeQml::sessionChanged);

    // An unknown mode name starts nothing and gives no signal.
    awake.start(30, u"nap"_s);
    EXPECT_FALSE(awake.active());
    awake.start(30, u"system"_s);
    EXPECT_TRUE(awake.active());
    EXPECT_EQ(awake.mode(), u"system"_s);
    EXPECT_EQ(awake.minutes().toLongLong(), 30);
    EXPECT_EQ(awake.until().toDateTime(), env.clock.now().adding(1800).toDateTime());
    EXPECT_EQ(hold.held(), kit::KeepAwakeMode::system);

    // From here inhibitors are refused. Changing the mode gives up the system hold without gaining
    // a display one, yet the session stays in its new mode.
    inhibitors.grants = false;
    awake.setMode(u"display"_s);
    EXPECT_EQ(awake.mode(), u"display"_s);
    EXPECT_TRUE(awake.refused());
    EXPECT_FALSE(hold.isHolding());

    awake.stop();
    EXPECT_FALSE(awake.active());
    EXPECT_FALSE(awake.refused());
    EXPECT_FALSE(awake.minutes().isValid());
    // The three signals come from the valid start, the mode change and the stop.
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(inhibitors.held(), 0);
}
