#include "platform/x11/X11DirectRendering.h"
#include "platform/x11/XcbConnection.h"

#include <gtest/gtest.h>

TEST(X11DirectRendering, NoXServerOffersNone)
{
    const platform::XcbConnection connection(QByteArrayLiteral(":4093"));
    EXPECT_FALSE(platform::X11DirectRendering::offered(connection.get()));
    EXPECT_FALSE(platform::X11DirectRendering::offered(nullptr));
}

// The virtual display the tests run on has GLX but no graphics card behind it.
TEST(X11DirectRenderingX11, AVirtualDisplayOffersNone)
{
    const platform::XcbConnection connection;
    ASSERT_TRUE(connection.isOpen());
    EXPECT_FALSE(platform::X11DirectRendering::offered(connection.get()));
}
