#include "platform/x11/X11ActivationWatch.h"

#include "platform/x11/XcbConnection.h"
#include "tests/support/BareXServer.h"

#include <gtest/gtest.h>

#include <QTest>

#include <xcb/xcb.h>

using platform::X11ActivationWatch;
using platform::XcbConnection;

namespace {

// Sets a window property on the root as a window manager announces the active window.
void announce(const XcbConnection &connection, const char *property, std::uint32_t window)
{
    xcb_change_property(connection.get(), XCB_PROP_MODE_REPLACE, connection.rootWindow(), connection.atom(property),
                        XCB_ATOM_WINDOW, 32, 1, &window);
    connection.sync();
}

TEST(X11ActivationWatch, NoServerHearsNothing)
{
    X11ActivationWatch watch([] { ADD_FAILURE(); }, QByteArrayLiteral(":4093"));
    EXPECT_FALSE(watch.isListening());
}

// Each new active window is heard once it is announced, other root properties are not, and a
// server that goes away ends the watch quietly.
TEST(X11ActivationWatchBareServerX11, HearsEachAnnouncementAndEndsWithTheServer)
{
    auto server = std::make_unique<BareXServer>();
    ASSERT_FALSE(server->display().isEmpty());
    int heard = 0;
    X11ActivationWatch watch([&] { ++heard; }, server->display().toLatin1());
    ASSERT_TRUE(watch.isListening());

    const XcbConnection manager(server->display().toLatin1());
    ASSERT_TRUE(manager.isOpen());
    announce(manager, "_NET_ACTIVE_WINDOW", 0x200001);
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard == 1; }, 5000));
    announce(manager, "_NET_ACTIVE_WINDOW", 0x200002);
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard == 2; }, 5000));
    announce(manager, "_NET_WORKAREA", 0);
    QTest::qWait(100);
    EXPECT_EQ(heard, 2);

    server.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watch.isListening(); }, 5000));
    EXPECT_EQ(heard, 2);
}

} // namespace
