/*
 * Runs two shared_counter helpers in shelf mode against one fresh folder, then checks the numbers
 * they print and the shelf file they leave.
 */
#include "kit/documents/SharedShelf.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace Qt::StringLiterals;

// Two processes prepare the shelf at once, each having loaded the same source's older data:
// it is merged by one of them only.
TEST(PrepareShelfDBus, TwoProcessesMergeOneSourceOnce)
{
    const QString folder = testenv::freshFolder(u"shelf"_s);
    const QString helper = testenv::helperPath(u"shared_counter"_s);
    QProcess first;
    QProcess second;
    first.start(helper, {u"shelf"_s, folder, u"0"_s});
    second.start(helper, {u"shelf"_s, folder, u"0"_s});
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));
    ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
    ASSERT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
    // The sum is checked because either process may be first: 1 and 0 pass in both orders, while 1
    // and 1 would mean a double merge.
    EXPECT_EQ(first.readAllStandardOutput().trimmed().toInt() + second.readAllStandardOutput().trimmed().toInt(), 1);

    // The shelf lies under the envelope's value member, so the root object is not passed to
    // fromJson.
    const QJsonDocument file = QJsonDocument::fromJson(testenv::readFile(folder + u"/Pellmar/Shared/shelf.json"_s));
    const auto shelf = kit::SharedShelf::fromJson(file.object().value(u"value"_s).toObject());
    ASSERT_TRUE(shelf.has_value());
    EXPECT_EQ(shelf->items.size(), 1);
    EXPECT_EQ(shelf->merged, QStringList{u"ostrel"_s});
    EXPECT_EQ(shelf->bootSession, u"S"_s);
}
