/*
 * Checks how a reachability path is turned into a connection and when the monitor takes notice of
 * one. The monitor watches while at least one demand stands; the first reading of a watch comes
 * through the event loop, whereas later changes arrive within the signal itself. That is why the
 * tests settle after a demand but not after set(). A demonstration replaces the watch until it is
 * cleared.
 */
#include "kit/widgets/monitors/NetworkConnectionMonitor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

using kit::NetworkConnection;
using kit::NetworkConnectionMonitor;
using kit::NetworkReachability;
using Medium = NetworkConnection::Medium;

// A network path the test sets and announces.
class ScriptedPath final : public NetworkReachability {
public:
    bool isOnline() const override { return current.online; }
    Path path() const override { return current; }
    void set(Path path)
    {
        // The path is stored before the signal goes out, since a listener may ask for path() while
        // handling it.
        current = path;
        Q_EMIT pathChanged();
    }

    // Inside this class Medium is the enum inherited from NetworkReachability, not the alias
    // above, which names the connection's own.
    Path current{.online = true, .medium = Medium::wifi};
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

const NetworkConnection wifi = NetworkConnection::make(true, Medium::wifi, false, false);

} // namespace

TEST(NetworkConnectionMonitor, ConnectionOfAPath)
{
    using Path = NetworkReachability::Path;
    // Metered is passed on as make()'s third argument, and ethernet becomes wired. Being offline
    // discards both medium and metered.
    const std::pair<Path, NetworkConnection> cases[] = {
        {{.online = false, .medium = NetworkReachability::Medium::wifi, .metered = true}, NetworkConnection::offline()},
        {{.online = true, .medium = NetworkReachability::Medium::wifi, .metered = true},
         NetworkConnection::make(true, Medium::wifi, true, false)},
        {{.online = true, .medium = NetworkReachability::Medium::ethernet}, NetworkConnection::make(true, Medium::wired, false, false)},
        {{.online = true, .medium = NetworkReachability::Medium::cellular}, NetworkConnection::make(true, Medium::cellular, false, false)},
        // No backend: online over something unknown.
        {Path{}, NetworkConnection::make(true, Medium::other, false, false)},
    };
    for (const auto &[path, connection] : cases)
        EXPECT_EQ(NetworkConnectionMonitor::connectionOf(path), connection);
}

TEST(NetworkConnectionMonitor, WatchesWhileWantedAndDropsStaleNews)
{
    ScriptedPath reachability;
    NetworkConnectionMonitor monitor(reachability);
    settle();
    // Building the monitor reads nothing: without a demand there is no connection, not even an
    // offline one.
    EXPECT_FALSE(monitor.connection().has_value());
    EXPECT_FALSE(monitor.isMonitoring());

    monitor.demand(u"a"_s, true);
    monitor.demand(u"b"_s, true);
    settle();
    EXPECT_EQ(monitor.connection(), wifi);

    reachability.set({.online = false});
    EXPECT_EQ(monitor.connection(), NetworkConnection::offline());

    monitor.demand(u"a"_s, false);
    // Demands are kept by name, so the watch lasts until b has let go as well.
    EXPECT_TRUE(monitor.isMonitoring());
    monitor.demand(u"b"_s, false);
    EXPECT_FALSE(monitor.isMonitoring());
    reachability.set({.online = true, .medium = NetworkReachability::Medium::ethernet});
    // The last connection stays after a stop, and the wired path announced since is ignored.
    EXPECT_EQ(monitor.connection(), NetworkConnection::offline());

    // The first reading of a watch stopped before it arrived is dropped too.
    monitor.demand(u"a"_s, true);
    // Withdrawn before events are processed, while the first reading is still on its way. Had it
    // been delivered, the connection would now be wired.
    monitor.demand(u"a"_s, false);
    settle();
    EXPECT_EQ(monitor.connection(), NetworkConnection::offline());
}

TEST(NetworkConnectionMonitor, ADemonstrationStopsTheWatch)
{
    ScriptedPath reachability;
    NetworkConnectionMonitor monitor(reachability);
    monitor.demand(u"a"_s, true);
    settle();
    const NetworkConnection hotspot = NetworkConnection::make(true, Medium::wifi, true, false);
    monitor.setDemo(hotspot);
    EXPECT_FALSE(monitor.isMonitoring());
    EXPECT_EQ(monitor.connection(), hotspot);
    reachability.set({.online = false});
    EXPECT_EQ(monitor.connection(), hotspot);

    monitor.setDemo(std::nullopt);
    // The demonstrated value is cleared at once, not kept until the new watch has its first
    // reading. That reading then finds the path set during the demonstration, which is offline.
    EXPECT_FALSE(monitor.connection().has_value());
    EXPECT_TRUE(monitor.isMonitoring());
    settle();
    EXPECT_EQ(monitor.connection(), NetworkConnection::offline());
}
