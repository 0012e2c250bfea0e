#include "kit/documents/todos/SharedToDos.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace Qt::StringLiterals;

// Two processes add to-dos to one list at the same time: the document's lock loses none and
// takes none twice.
TEST(SharedToDosDBus, TwoProcessesAddingToOneListLoseNothing)
{
    const QString folder = testenv::freshFolder(u"todos"_s);
    const QString helper = testenv::helperPath(u"shared_counter"_s);
    constexpr int each = 50;
    QProcess first;
    QProcess second;
    first.start(helper, {u"todos"_s, folder, QString::number(each)});
    second.start(helper, {u"todos"_s, folder, QString::number(each)});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(second.waitForStarted());
    // The helpers name their to-dos after their process ids, which are gone once they end.
    const qint64 pids[] = {first.processId(), second.processId()};
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();

    const QJsonDocument file = QJsonDocument::fromJson(testenv::readFile(folder + u"/Pellmar/Shared/todos.json"_s));
    const auto document = kit::SharedToDos::fromJson(file.object().value(u"value"_s).toObject());
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->lists.size(), 1);
    QStringList expected;
    for (const qint64 pid : pids)
        for (int i = 1; i <= each; ++i)
            expected.append(QString::number(pid) + u'-' + QString::number(i));
    QStringList titles;
    for (const kit::SharedToDoItem &item : document->lists.front().items)
        titles.append(item.title);
    EXPECT_EQ(titles.size(), 2 * each);
    titles.sort();
    expected.sort();
    EXPECT_EQ(titles, expected);
}
