/*
 * Runs SingleInstance over a real session bus, where claiming a name gives the role of first or
 * second, and over an unopened connection, where it gives alone. A second start then asks the
 * holder to reopen, which must reach the holder's onReopen exactly once. Named connections stay
 * open in Qt after their QDBusConnection objects are gone, so each test uses connection and bus
 * names of its own.
 */
#include "app/shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using app::SingleInstance;
using namespace Qt::StringLiterals;

namespace {

// Each instance on a connection of its own, as two processes would be.
QDBusConnection connection(const QString &name)
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

// Asks from another thread, so this thread's event loop can answer for the first instance.
int askInBackground(const QString &connectionName, const QString &busName, int timeoutMs)
{
    // The -1 means no result yet; the value is atomic because one thread writes it while the other
    // polls.
    std::atomic<int> code{-1};
    std::thread asker([&] { code = SingleInstance::askToReopen(connection(connectionName), busName, timeoutMs); });
    // The wait outlasts the request's own limit by five seconds, so a 500 ms request gets up to
    // 5500 ms here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return code != -1; }, timeoutMs + 5000));
    asker.join();
    return code;
}

TEST(SingleInstanceDBus, SecondStartReopensTheFirst)
{
    const QString name = u"app.orlanthe.vavi.test_single"_s;
    SingleInstance first(connection(u"first"_s), name);
    int reopened = 0;
    first.onReopen = [&] { ++reopened; };
    ASSERT_EQ(first.claim(), SingleInstance::Role::first);

    SingleInstance second(connection(u"second"_s), name);
    EXPECT_EQ(second.claim(), SingleInstance::Role::second);

    EXPECT_EQ(askInBackground(u"second"_s, name, SingleInstance::reopenTimeoutMs), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reopened == 1; }, 2000));
    EXPECT_EQ(first.reopens(), 1);
}

TEST(SingleInstanceDBus, UnansweredReopenFails)
{
    // The name is held by a process that never answers.
    const QString name = u"app.orlanthe.vavi.test_silent"_s;
    QDBusConnection holder = connection(u"silent"_s);
    // Only the name is taken and no object is registered, so nothing here can serve the request.
    ASSERT_TRUE(holder.registerService(name));
    EXPECT_NE(askInBackground(u"asker"_s, name, 500), 0);
    holder.unregisterService(name);
}

TEST(SingleInstanceDBus, TheNameIsFreedWithTheInstance)
{
    const QString name = u"app.orlanthe.vavi.test_freed"_s;
    {
        // The connection stays open past this scope, so the name comes free because the instance
        // ends, not because the bus lost its client.
        SingleInstance first(connection(u"gone"_s), name);
        ASSERT_EQ(first.claim(), SingleInstance::Role::first);
    }
    SingleInstance next(connection(u"next"_s), name);
    EXPECT_EQ(next.claim(), SingleInstance::Role::first);
}

TEST(SingleInstance, WithoutABusItRunsAlone)
{
    SingleInstance instance(QDBusConnection(u"no such bus"_s), u"app.orlanthe.vavi"_s);
    EXPECT_EQ(instance.claim(), SingleInstance::Role::alone);
}

} // namespace
