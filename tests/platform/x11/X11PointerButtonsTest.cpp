#include "platform/x11/X11PointerButtons.h"
#include "platform/x11/XcbConnection.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

TEST(X11PointerButtons, NoXServerMeansNoButtonDown)
{
    const platform::XcbConnection none(QByteArrayLiteral(":4093"));
    const platform::X11PointerButtons pointer(none);
    EXPECT_FALSE(pointer.buttonsDown());
    EXPECT_EQ(pointer.position(), QPoint());
}

TEST(X11PointerButtonsX11, TellsHeldButtonsAndWhereThePointerIs)
{
    const platform::XcbConnection connection;
    ASSERT_TRUE(connection.isOpen());
    const platform::X11PointerButtons pointer(connection);
    xcb_warp_pointer(connection.get(), XCB_NONE, connection.rootWindow(), 0, 0, 0, 0, 40, 30);
    connection.sync();
    EXPECT_EQ(pointer.position(), QPoint(40, 30));
    EXPECT_FALSE(pointer.buttonsDown());

    // Another client presses the left button, as the user's press on the status area would.
    const platform::XcbConnection other;
    xcb_test_fake_input(other.get(), XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    other.sync();
    EXPECT_TRUE(pointer.buttonsDown());
    xcb_test_fake_input(other.get(), XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    other.sync();
    EXPECT_FALSE(pointer.buttonsDown());
}
