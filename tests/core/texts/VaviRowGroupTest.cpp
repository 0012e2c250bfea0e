/*
 * Checks how an item's pinned flag and date choose its row group. The first test ties the raw
 * numbers 0 to 4 to groups and titles; the second sends a table of dates through the other
 * rowGroup overload. The calendar and the current time are arguments, so the results don't depend
 * on the clock of the machine running them.
 */
#include "core/texts/VaviRowGroup.h"

#include "tests/core/analysis/TextTestDates.h"
#include "tests/core/analysis/TextTestItems.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace texttest;

namespace {

VaviItem dated(kit::Date date)
{
    VaviItem made = item(VaviKind::text, u"x"_s);
    made.date = date;
    return made;
}

} // namespace

TEST(VaviRowGroup, RawValuesAndTitles)
{
    // Indexed by raw value, so a reordered group fails on both its number and its title.
    const QString titles[] = {u"Pinned"_s, u"Today"_s, u"Yesterday"_s, u"Earlier this week"_s, u"Earlier"_s};
    for (int raw = 0; raw < 5; ++raw) {
        ASSERT_TRUE(rowGroup(raw).has_value());
        EXPECT_EQ(rawValue(*rowGroup(raw)), raw);
        EXPECT_EQ(title(*rowGroup(raw)), titles[raw]);
    }
    EXPECT_EQ(rowGroup(5), std::nullopt);
    EXPECT_EQ(rowGroup(-1), std::nullopt);
}

TEST(VaviRowGroup, GroupBoundaries)
{
    struct Case {
        const char *name;
        kit::Date date;
        IsPinned pinned;
        kit::Date now;
        VaviRowGroup expected;
    };
    const kit::Date startOfToday = at(2023, 3, 15, 0, 0);
    const kit::Date sixDaysBack = at(2023, 3, 9, 0, 0);
    // Monday after the clocks went forward: Sunday had 23 hours.
    const kit::Date mondayAfterChange = at(2023, 3, 27, 12, 0);
    // Groups follow calendar days, not elapsed hours. Seen from 15 March, yesterday is the 14th
    // and the week group runs from 9 March 00:00 to the end of the 13th, a rolling span that
    // ignores where a week starts. Sunday 26 March began 23 hours before Monday's midnight;
    // stepping back a fixed 24 hours would reach Saturday 23:00 and wrongly count Saturday
    // 23:59:59 as yesterday.
    const Case cases[] = {
        {"pinned whatever its date", at(2020, 1, 1, 0, 0), IsPinned::yes, now, VaviRowGroup::pinned},
        {"pinned today", now, IsPinned::yes, now, VaviRowGroup::pinned},
        {"unpinned today", now, IsPinned::no, now, VaviRowGroup::today},
        {"start of today", startOfToday, IsPinned::no, now, VaviRowGroup::today},
        {"a second before today", startOfToday.adding(-1), IsPinned::no, now, VaviRowGroup::yesterday},
        {"after now", now.adding(86400 * 3), IsPinned::no, now, VaviRowGroup::today},
        {"start of yesterday", at(2023, 3, 14, 0, 0), IsPinned::no, now, VaviRowGroup::yesterday},
        {"before yesterday", at(2023, 3, 13, 23, 59, 59), IsPinned::no, now, VaviRowGroup::thisWeek},
        {"six days back", sixDaysBack, IsPinned::no, now, VaviRowGroup::thisWeek},
        {"a second earlier", sixDaysBack.adding(-1), IsPinned::no, now, VaviRowGroup::earlier},
        {"short day counts as yesterday", at(2023, 3, 26, 0, 30), IsPinned::no, mondayAfterChange,
         VaviRowGroup::yesterday},
        {"before the short day", at(2023, 3, 25, 23, 59, 59), IsPinned::no, mondayAfterChange, VaviRowGroup::thisWeek},
        {"unreadable now", now, IsPinned::no, kit::Date{std::numeric_limits<double>::quiet_NaN()},
         VaviRowGroup::earlier},
        {"far past", kit::Date{-1e17}, IsPinned::no, now, VaviRowGroup::earlier},
    };
    // Comparing names instead of enum values makes a failure print the two groups in words.
    for (const Case &c : cases)
        EXPECT_EQ(kit::enumName(rowGroup(dated(c.date), c.pinned, c.now, calendar)), kit::enumName(c.expected))
            << c.name;
}
