/*
 * Feeds a run of trust answers to a grant watch and expects a change only where an answer differs
 * from the one before, with a fresh watch starting as not granted.
 */
#include "kit/system/AccessibilityAccess.h"

#include <gtest/gtest.h>

using Change = kit::AccessibilityAccess::GrantWatch::Change;

TEST(AccessibilityAccess, GrantWatchReportsOnlyChanges)
{
    kit::AccessibilityAccess::GrantWatch watch;
    EXPECT_EQ(watch.update(false), std::nullopt);
    EXPECT_EQ(watch.update(true), Change::granted);
    EXPECT_EQ(watch.update(true), std::nullopt);
    EXPECT_EQ(watch.update(false), Change::revoked);
    EXPECT_FALSE(watch.isGranted);
    EXPECT_EQ(kit::enumFromName<Change>(u"granted"), Change::granted);
    EXPECT_EQ(kit::enumFromName<Change>(u"revoked"), Change::revoked);
    EXPECT_EQ(kit::enumFromName<Change>(u"Granted"), std::nullopt);
}
