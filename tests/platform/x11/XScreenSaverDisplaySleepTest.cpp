#include "platform/x11/XScreenSaverDisplaySleep.h"

#include <gtest/gtest.h>

#include <QTest>

#include <xcb/xcb.h>

using Event = kit::ActivitySource::Event;

TEST(XScreenSaverDisplaySleep, NoXServerMeansNoEvents)
{
    platform::XScreenSaverDisplaySleep displays(QByteArrayLiteral(":4093"));
    EXPECT_FALSE(displays.isListening());
    EXPECT_FALSE(displays.isLocked());
}

TEST(XScreenSaverDisplaySleepX11, BlankingAndUnblankingAreDisplaySleepAndWake)
{
    platform::XScreenSaverDisplaySleep displays;
    ASSERT_TRUE(displays.isListening());
    std::vector<Event> events;
    const auto observation = displays.observe([&events](Event event) { events.push_back(event); });

    // Another client blanks the screens and brings them back, as the server's timeout would.
    const platform::XcbConnection other;
    ASSERT_TRUE(other.isOpen());
    xcb_force_screen_saver(other.get(), XCB_SCREEN_SAVER_ACTIVE);
    xcb_flush(other.get());
    ASSERT_TRUE(QTest::qWaitFor([&events] { return events.size() == 1; }, 10000));
    xcb_force_screen_saver(other.get(), XCB_SCREEN_SAVER_RESET);
    xcb_flush(other.get());
    ASSERT_TRUE(QTest::qWaitFor([&events] { return events.size() == 2; }, 10000));
    EXPECT_EQ(events, (std::vector<Event>{Event::screensDidSleep, Event::screensDidWake}));
}
