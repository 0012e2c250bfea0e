#include "kit/documents/shelf/SharedShelf.h"

#include "tests/kit/documents/common/SharedCounterProcesses.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

// Two processes prepare the shelf at once, each having loaded the same source's older data:
// it is merged by one of them only.
TEST(PrepareShelfDBus, TwoProcessesMergeOneSourceOnce)
{
    const QString folder = testenv::freshFolder(u"shelf"_s);
    int mergedItems = 0;
    for (const SharedCounterRun &run : runSharedCountersTogether({{u"shelf"_s, folder, u"0"_s}, {u"shelf"_s, folder, u"0"_s}})) {
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.exitCode, 0) << run.errors.constData();
        mergedItems += run.output.trimmed().toInt();
    }
    EXPECT_EQ(mergedItems, 1);

    const QJsonDocument file = QJsonDocument::fromJson(testenv::readFile(folder + u"/Pellmar/Shared/shelf.json"_s));
    const auto shelf = kit::SharedShelf::fromJson(file.object().value(u"value"_s).toObject());
    ASSERT_TRUE(shelf.has_value());
    EXPECT_EQ(shelf->items.size(), 1);
    EXPECT_EQ(shelf->merged, QStringList{u"ostrel"_s});
    EXPECT_EQ(shelf->bootSession, u"S"_s);
}
