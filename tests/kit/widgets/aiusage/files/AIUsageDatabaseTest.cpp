/*
 * Runs the read-only SQLite reader against real files that each test lays out below its own usage
 * home. A separate writer object builds a store, then the reader opens the same path and its
 * queries are judged by the rows they hand over and by the ending they report. The cases cover
 * paths that are hard to put in a URI, files that are absent or no database, table lookup, and
 * stores another connection has locked.
 */
#include "kit/widgets/aiusage/files/AIUsageDatabase.h"

#include "tests/kit/widgets/aiusage/UsageDatabase.h"
#include "tests/kit/widgets/aiusage/UsageHomeTree.h"

#include <gtest/gtest.h>

namespace {

using kit::AIUsageDatabase;

// Adds up column 0 of the rows the query hands to the callback. A query that stops early still
// returns the sum so far, so 0 can mean no rows or a failure; pass `ending` to tell them apart.
qint64 sumOf(const AIUsageDatabase &database, const char *sql, const QList<qint64> &bindings = {},
             AIUsageDatabase::Ending *ending = nullptr)
{
    qint64 sum = 0;
    const AIUsageDatabase::Ending ended = database.query(sql, bindings, [&sum](const AIUsageDatabase::Row &row) {
        sum += row.integer(0);
    });
    if (ending)
        *ending = ended;
    return sum;
}

} // namespace

// Folder names that a URI must escape open all the same, read-only, and the file is left as
// it was byte for byte.
TEST(AIUsageDatabase, OpensAwkwardPathsReadOnly)
{
    UsageHomeTree tree;
    // Unescaped in a URI, `#` would start the fragment, `?` the query, and `%20` would decode to a
    // space, each leading to another path.
    for (const char *folder : {"with space", "hash#mark", "question?mark", "percent%20", "gr\u00fcn \u00e9t\u00e9"}) {
        const QString path = tree.path(QString::fromUtf8(folder) + QStringLiteral("/opencode.db"));
        // SQLite creates a missing database file but not its folder.
        QDir().mkpath(QFileInfo(path).path());
        {
            // The writer's scope ends before the bytes are captured, so its work cannot show up as
            // a later difference.
            UsageDatabase writer(path);
            ASSERT_TRUE(writer.exec("CREATE TABLE t(v INTEGER); INSERT INTO t VALUES (2), (3);")) << qPrintable(writer.error);
        }
        const QByteArray before = testenv::readFile(path);
        {
            const std::optional<AIUsageDatabase> database = AIUsageDatabase::open(path);
            ASSERT_TRUE(database) << folder;
            EXPECT_EQ(sumOf(*database, "SELECT v FROM t WHERE v >= ?1", {1}), 5) << folder;
            AIUsageDatabase::Ending ending{};
            // RETURNING would yield a row if the insert went through. Only `done` is ruled out,
            // leaving open at which stage the write is refused.
            sumOf(*database, "INSERT INTO t VALUES (4) RETURNING v", {}, &ending);
            EXPECT_NE(ending, AIUsageDatabase::Ending::done) << folder;
        }
        EXPECT_EQ(testenv::readFile(path), before) << folder;
        EXPECT_TRUE(AIUsageDatabase::uriOf(path).endsWith("?mode=ro"));
    }
}

// A missing file is not created; a text file opens but no statement prepares on it.
TEST(AIUsageDatabase, MissingAndForeignFiles)
{
    UsageHomeTree tree;
    const QString missing = tree.path(QStringLiteral("none/opencode.db"));
    EXPECT_FALSE(AIUsageDatabase::open(missing));
    EXPECT_FALSE(QFile::exists(missing));
    const QString text = tree.write(QStringLiteral("text/opencode.db"), "not a database at all, only words\n");
    const std::optional<AIUsageDatabase> database = AIUsageDatabase::open(text);
    // SQLite reads the file's header only when a statement first needs it, so opening alone proves
    // nothing about the content.
    ASSERT_TRUE(database);
    AIUsageDatabase::Ending ending{};
    sumOf(*database, "SELECT id FROM message", {}, &ending);
    EXPECT_EQ(ending, AIUsageDatabase::Ending::notPrepared);
    EXPECT_FALSE(database->hasTable(QStringLiteral("message")));
}

// Only a table of exactly the name counts.
TEST(AIUsageDatabase, FindsTablesByExactName)
{
    UsageHomeTree tree;
    const QString path = tree.path(QStringLiteral("store.db"));
    {
        UsageDatabase writer(path);
        ASSERT_TRUE(writer.exec("CREATE TABLE events(id INTEGER); CREATE VIEW recent AS SELECT * FROM events;"));
    }
    const std::optional<AIUsageDatabase> database = AIUsageDatabase::open(path);
    ASSERT_TRUE(database);
    EXPECT_TRUE(database->hasTable(QStringLiteral("events")));
    // SQL itself ignores case in table names, so `SELECT * FROM Events` would work here; the
    // lookup is stricter.
    EXPECT_FALSE(database->hasTable(QStringLiteral("Events")));
    EXPECT_FALSE(database->hasTable(QStringLiteral("recent")));
}

// A writer holding the lock of a store in rollback mode makes a read give up after the busy
// timeout, keeping the rows read; in write-ahead-log mode a writer never holds a reader up.
TEST(AIUsageDatabase, GivesUpOnALockedStore)
{
    UsageHomeTree tree;
    const QString rollback = tree.path(QStringLiteral("rollback.db"));
    const QString wal = tree.path(QStringLiteral("wal.db"));
    UsageDatabase lockedWriter(rollback);
    ASSERT_TRUE(lockedWriter.exec("CREATE TABLE t(v INTEGER); INSERT INTO t VALUES (7);"));
    UsageDatabase walWriter(wal);
    ASSERT_TRUE(walWriter.exec("PRAGMA journal_mode=WAL; CREATE TABLE t(v INTEGER); INSERT INTO t VALUES (7);"));

    ASSERT_TRUE(lockedWriter.exec("BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);"));
    // IMMEDIATE takes the write lock at once, so a writer is truly active during the read below.
    ASSERT_TRUE(walWriter.exec("BEGIN IMMEDIATE; INSERT INTO t VALUES (1);"));
    const std::optional<AIUsageDatabase> locked = AIUsageDatabase::open(rollback);
    ASSERT_TRUE(locked);
    AIUsageDatabase::Ending ending{};
    sumOf(*locked, "SELECT v FROM t", {}, &ending);
    EXPECT_NE(ending, AIUsageDatabase::Ending::done);

    const std::optional<AIUsageDatabase> shared = AIUsageDatabase::open(wal);
    ASSERT_TRUE(shared);
    // The uncommitted 1 stays invisible to other connections: the sum is 7, not 8.
    EXPECT_EQ(sumOf(*shared, "SELECT v FROM t", {}, &ending), 7);
    EXPECT_EQ(ending, AIUsageDatabase::Ending::done);
    lockedWriter.exec("ROLLBACK;");
    walWriter.exec("ROLLBACK;");
}
