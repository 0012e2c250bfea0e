/*
 * Seeds one older widget timer in the application's defaults, lets two processes open the same
 * shared folder together, and judges the result from the timers.json they leave on disk, since the
 * opened documents live in those processes.
 */
#include "kit/documents/timers/SharedTimers.h"
#include "kit/files/UserDefaults.h"

#include "tests/kit/documents/common/SharedCounterProcesses.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

// Two processes of the widget application open the timers document at once: its older timer
// is imported by one of them, in one write, and the application is recorded once.
TEST(SharedTimersDBus, TwoProcessesOpeningImportOnce)
{
    const QString folder = testenv::freshFolder(u"timers"_s);
    const QString domain = u"app.orlanthe.ostrel"_s;
    {
        kit::UserDefaults widgets(domain);
        const QJsonObject widget{{u"id"_s, u"3D000000-0000-4000-8000-000000000001"_s},
                                 {u"kind"_s, u"timer"_s},
                                 {u"options"_s, QJsonObject{{u"run"_s, u"{\"duration\":300,\"pausedLeft\":120}"_s}}}};
        widgets.setData(u"widgets"_s, QJsonDocument(QJsonArray{widget}).toJson());
        widgets.sync();
    }
    for (const SharedCounterRun &run : runSharedCountersTogether({{u"timers"_s, folder, u"0"_s}, {u"timers"_s, folder, u"0"_s}})) {
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.errors.constData();
    }
    // The defaults have a fixed name and do not belong to the fresh folder, so a leftover file
    // would feed the next test that uses this domain.
    QFile::remove(kit::UserDefaults(domain).filePath());

    const QJsonObject file = QJsonDocument::fromJson(testenv::readFile(folder + u"/Pellmar/Shared/timers.json"_s)).object();
    // A second import would be a second write and would leave revision 2 here.
    EXPECT_EQ(file.value(u"revision"_s).toInteger(), 1);
    const auto timers = kit::SharedTimers::fromJson(file.value(u"value"_s).toObject());
    ASSERT_TRUE(timers.has_value());
    EXPECT_EQ(timers->imported, QStringList{u"app.orlanthe.ostrel"_s});
    ASSERT_EQ(timers->timers.size(), 1);
    // The 120 is the widget's pausedLeft, so the run text was really converted.
    EXPECT_EQ(timers->timers.front().pausedRemaining, 120);
}
