#include "platform/session/LogindActivitySource.h"

#include <gtest/gtest.h>

#include <QTest>

TEST(LogindActivitySource, WithoutABusItNeverLocksAndNeverTells)
{
    // A connection that was never made stands for a machine without a system bus.
    const QDBusConnection none(QStringLiteral("no such bus"));
    ASSERT_FALSE(none.isConnected());
    platform::LogindActivitySource source(none, none);
    int events = 0;
    const auto observation = source.observe([&events](kit::ActivitySource::Event) { ++events; });
    QTest::qWait(50);
    EXPECT_FALSE(source.isLocked());
    EXPECT_EQ(events, 0);
}
