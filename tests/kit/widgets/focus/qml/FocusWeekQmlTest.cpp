/*
 * Checks that the week's rows are built from the shared focus document and follow its updates. The
 * week gets the document, a clock and a function returning the calendar, so locale, zone and today
 * are fixed. An update to the document reaches the rows and gives one signal without a call to
 * refresh().
 */
#include "kit/widgets/focus/qml/FocusWeekQml.h"

#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/focus/SharedFocusDays.h"
#include "kit/foundation/LocalCalendar.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

using FocusWeekQmlTest = SharedDocumentFolderTest;

// The week's rows follow the document: a tally folded in elsewhere shows in its day's row.
TEST_F(FocusWeekQmlTest, RowsFollowTheDocument)
{
    kit::SharedDocument<kit::SharedFocusDays> document(folder(), QString(kit::SharedFocusDays::documentName),
                                                       kit::SharedFocusDays{}, m_center, m_clock);
    // The fake clock's start is Wednesday 3 January 2024.
    kit::FocusWeekQml week(document, m_clock, [] { return kit::LocalCalendar{QLocale(u"en_GB"_s), QTimeZone::utc()}; });
    QSignalSpy changes(&week, &kit::FocusWeekQml::daysChanged);
    ASSERT_EQ(week.days().size(), 7);
    // Weeks in en_GB begin on Monday, so row 0 is 1 January 2024 and Wednesday the 3rd is row 2.
    // Another locale could move every index used here.
    const QVariantMap wednesday = week.days().at(2).toMap();
    EXPECT_EQ(wednesday.value(u"key"_s), u"2024-01-03"_s);
    EXPECT_TRUE(wednesday.value(u"isToday"_s).toBool());
    EXPECT_EQ(wednesday.value(u"minutes"_s).toLongLong(), 0);
    EXPECT_EQ(week.days().at(0).toMap().value(u"date"_s).toDateTime(), QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc()));

    // The change happens inside update(), which reports success; the rows are read right after it
    // without waiting.
    ASSERT_TRUE(document.update([](kit::SharedFocusDays &days) {
        days.add({25, 1}, u"2024-01-03"_s, u"app.orlanthe.a"_s, u"2024-01-03"_s);
    }));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(week.days().at(2).toMap().value(u"minutes"_s).toLongLong(), 25);
    // A refresh that finds the same rows must stay silent, or views would rebuild for nothing.
    week.refresh();
    EXPECT_EQ(changes.count(), 1);
}
