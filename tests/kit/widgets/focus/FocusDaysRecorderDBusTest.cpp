#include "kit/documents/common/DayStamp.h"
#include "kit/documents/focus/SharedFocusDays.h"
#include "platform/SystemClock.h"

#include "tests/kit/documents/common/SharedCounterProcesses.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

// Two applications record their focus of today into the shared document at the same time:
// each keeps its own tally, and the day's total is their sum.
TEST(FocusDaysRecorderDBus, TwoApplicationsKeepTheirOwnTallies)
{
    const QString folder = testenv::freshFolder(u"focus"_s);
    for (const SharedCounterRun &run : runSharedCountersTogether({{u"focus"_s, folder, u"1"_s}, {u"focus"_s, folder, u"2"_s}})) {
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.errors.constData();
    }
    const QString today = kit::DayStamp::string(platform::SystemClock().now());
    const QJsonObject file = QJsonDocument::fromJson(testenv::readFile(folder + u"/Pellmar/Shared/focus-days.json"_s)).object();
    const auto days = kit::SharedFocusDays::fromJson(file.value(u"value"_s).toObject());
    ASSERT_TRUE(days.has_value());
    EXPECT_EQ(days->tallies, (QList<kit::SharedFocusDays::Tally>{{today, u"app.orlanthe.a"_s, 25, 1}, {today, u"app.orlanthe.b"_s, 50, 2}}));
    EXPECT_EQ(days->total(today), (kit::SharedFocusDays::Total{75, 3}));
}
