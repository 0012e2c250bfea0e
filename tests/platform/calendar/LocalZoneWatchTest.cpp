#include "platform/calendar/LocalZoneWatch.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

// A zone file of its own in a temporary folder, pointed elsewhere as the desktop's settings do:
// a new link renamed over the old one, then the zone's file rewritten in place.
TEST(LocalZoneWatch, TellsWhenTheZoneFileChangesAndNotForItsNeighbours)
{
    const QString etc = testenv::freshFolder(u"etc"_s);
    ASSERT_TRUE(testenv::writeFile(etc + u"/Berlin"_s, "TZif berlin"));
    ASSERT_TRUE(testenv::writeFile(etc + u"/New_York"_s, "TZif new york"));
    ASSERT_TRUE(QFile::link(etc + u"/Berlin"_s, etc + u"/localtime"_s));

    platform::LocalZoneWatch watch(etc + u"/localtime"_s);
    int told = 0;
    watch.onChange([&told] { ++told; });

    ASSERT_TRUE(testenv::writeFile(etc + u"/hostname"_s, "desk"));
    ASSERT_TRUE(QFile::link(etc + u"/New_York"_s, etc + u"/localtime.new"_s));
    ASSERT_EQ(std::rename(QFile::encodeName(etc + u"/localtime.new"_s).constData(),
                          QFile::encodeName(etc + u"/localtime"_s).constData()),
              0);
    ASSERT_TRUE(QTest::qWaitFor([&told] { return told > 0; }, 5000));
    EXPECT_EQ(told, 1) << "the neighbour's change told nothing";

    ASSERT_TRUE(testenv::writeFile(etc + u"/hostname"_s, "desk 2"));
    ASSERT_TRUE(testenv::writeFile(etc + u"/New_York"_s, "TZif new york, new rules"));
    ASSERT_TRUE(QTest::qWaitFor([&told] { return told > 1; }, 5000));
    EXPECT_EQ(told, 2);
}
