/*
 * Runs the database reader against SQLite files built by KnowledgeFixture in fresh folders, and
 * against files that are no database at all. probeAccess names the state of one path. readRecords
 * and readStreamCounts return an optional: nothing means the file could not be read, an empty list
 * means it held no matching rows, and the tests keep the two apart. A fixed noon is passed in as
 * now, so the row rules do not depend on the machine's clock.
 */
#include "kit/widgets/screentime/MacScreenTimeDatabase.h"

#include "tests/kit/widgets/screentime/KnowledgeFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using kit::MacScreenTimeAccess;
using kit::MacScreenTimeRecord;
namespace MacScreenTime = kit::MacScreenTime;
using namespace Qt::StringLiterals;

namespace {

const kit::Date now = berlinAt(2026, 3, 10, 12);
const kit::Date dayStart = berlinAt(2026, 3, 10);

// now is passed twice: as the end of the window, and as the instant that future end times are
// measured against.
std::optional<QList<MacScreenTimeRecord>> readDay(const QString &path)
{
    return MacScreenTime::readRecords(path, dayStart, now, now);
}

} // namespace

TEST(MacScreenTimeDatabaseTest, ProbesTheFileHeader)
{
    const QString folder = testenv::freshFolder();
    const QString database = folder + u"/knowledgeC.db";
    { KnowledgeFixture fixture(database); }
    // 15 bytes: the SQLite header is this text plus a closing zero byte, so the file is one byte
    // short.
    ASSERT_TRUE(testenv::writeFile(folder + u"/short", QByteArray("SQLite format 3")));
    // Long enough, but its 16th byte is x where the header has a zero byte. Comparing only the
    // visible text would accept it.
    ASSERT_TRUE(testenv::writeFile(folder + u"/wrong", QByteArray("SQLite format 3x0123456789")));
    ASSERT_TRUE(testenv::writeFile(folder + u"/empty", QByteArray()));
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a reader
    // that opened it plainly would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + u"/pipe").constData(), 0600), 0);
    // A large file that is no database: only its first 16 bytes are read.
    {
        QFile large(folder + u"/large");
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        large.write("not a database at all");
        ASSERT_TRUE(large.resize(qint64(2) * 1024 * 1024 * 1024));
    }
    const struct {
        const char16_t *name;
        MacScreenTimeAccess access;
    } rows[] = {
        {u"knowledgeC.db", MacScreenTimeAccess::granted},  {u"missing", MacScreenTimeAccess::unavailable},
        {u"short", MacScreenTimeAccess::unavailable},      {u"wrong", MacScreenTimeAccess::unavailable},
        {u"empty", MacScreenTimeAccess::unavailable},      {u"pipe", MacScreenTimeAccess::unavailable},
        {u"large", MacScreenTimeAccess::unavailable},      {u"", MacScreenTimeAccess::unavailable},
    };
    // The empty name leaves the path ending in a slash, so that row probes the folder itself.
    for (const auto &row : rows) {
        const QString path = folder + u'/' + QString::fromUtf16(row.name);
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(MacScreenTime::probeAccess(path), row.access);
    }
    // Neither reader blocks on a pipe or reads a file that is no database.
    EXPECT_EQ(readDay(folder + u"/pipe"), std::nullopt);
    EXPECT_EQ(MacScreenTime::readStreamCounts(folder + u"/pipe"), std::nullopt);
    EXPECT_EQ(readDay(folder + u"/large"), std::nullopt);
    EXPECT_EQ(readDay(folder + u"/missing"), std::nullopt);
}

TEST(MacScreenTimeDatabaseTest, RefusedFileNeedsFullDiskAccess)
{
    const QString database = testenv::freshFolder() + u"/knowledgeC.db";
    { KnowledgeFixture fixture(database); }
    // Mode 0 refuses even the file's owner. The file exists but cannot be opened, which separates
    // this state from unavailable.
    ASSERT_EQ(chmod(QFile::encodeName(database).constData(), 0), 0);
    if (geteuid() != 0) {
        EXPECT_EQ(MacScreenTime::probeAccess(database), MacScreenTimeAccess::needsFullDiskAccess);
        return;
    }
    // The superuser opens any file: the probe runs in a child that has given up its rights.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user ID is dropped, the process no longer has the right
        // to change its group.
        const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
        // _exit ends the child without running the remaining tests or exit handlers. A failed
        // expectation would stay in the child's memory, so the exit code carries the result to the
        // parent.
        _exit(dropped && MacScreenTime::probeAccess(database) == MacScreenTimeAccess::needsFullDiskAccess ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal also
    // fails the test.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(MacScreenTimeDatabaseTest, RowRules)
{
    const QString database = testenv::freshFolder() + u"/knowledgeC.db";
    KnowledgeFixture fixture(database);
    const double s = berlinAt(2026, 3, 10, 9).secondsSinceReference;
    const double e = s + 600;
    const QString longest(255, u'a');
    fixture.add(u"com.example.kept"_s, s, e);
    fixture.add(QVariant(), s, e);                           // null identifier
    fixture.add(u"com.example.zero"_s, 0, e);                // start 0
    fixture.add(u"com.example.same"_s, s, s);                // end = start
    // The end must lie less than 86400 seconds after now: exactly 86400 is dropped here, 86399 in
    // the next row is kept.
    fixture.add(u"com.example.future"_s, s, now.secondsSinceReference + 86400); // end at now + 1 day
    fixture.add(u"com.example.nearfuture"_s, s, now.secondsSinceReference + 86399);
    fixture.add(longest, s, e);                              // 255 bytes: kept
    fixture.add(QString(longest + u'a'), s, e);                       // 256 bytes
    // 15 ASCII characters, two bytes for the accented letter and 238 more letters make 255 bytes,
    // exactly at the limit.
    fixture.add(QString(u"com.example.two\u00e9"_s + QString(238, u'b')), s, e); // 255 bytes with a two-byte letter
    fixture.add(u"com.example with.space"_s, s, e);
    fixture.add(u"com.example\twith.tab"_s, s, e);
    fixture.add(u"com.example\u200bzero.width"_s, s, e);
    // Plain SQL is used to store a blob literal as the identifier. SQLite columns accept values of
    // other types, so such a row can exist.
    fixture.exec("INSERT INTO ZOBJECT (ZSTREAMNAME, ZVALUESTRING, ZSTARTDATE, ZENDDATE, ZSOURCE) VALUES "
                 "('/app/usage', x'41', " + QByteArray::number(s, 'f', 0) + ", " + QByteArray::number(e, 'f', 0)
                 + ", 1)"); // an identifier that is no text
    fixture.add(u"com.example.textstart"_s, u"yesterday"_s, e);
    fixture.add(u"com.example.infinite"_s, s, INFINITY);
    // The two invalid bytes become two U+FFFD characters, and the row is kept under that altered
    // name.
    fixture.add(QByteArray("com.example.\xff\xfe"), s, e);   // not UTF-8: replacement characters
    fixture.add(u"com.example.integers"_s, qint64(s), qint64(e));
    // Only the source sets this row and the next apart from the kept ones: 3 is dropped, 2 is not.
    fixture.add(u"com.example.other.device"_s, s, e, 3);
    fixture.add(u"com.example.empty.device"_s, s, e, 2);
    fixture.add(u"com.example.before"_s, s - 86400, s - 86000);
    fixture.add(u"com.example.other.stream"_s, s, e, 1, "/safari/history");

    const std::optional<QList<MacScreenTimeRecord>> records = readDay(database);
    ASSERT_TRUE(records);
    QStringList ids;
    for (const MacScreenTimeRecord &record : *records)
        ids.append(record.bundleID);
    const QStringList expected{u"com.example.kept"_s, u"com.example.nearfuture"_s, longest,
                               u"com.example.two\u00e9"_s + QString(238, u'b'), u"com.example.\uFFFD\uFFFD"_s,
                               u"com.example.integers"_s, u"com.example.empty.device"_s};
    EXPECT_EQ(ids.join(u" | ").toStdString(), expected.join(u" | ").toStdString());
    EXPECT_EQ(records->first(), (MacScreenTimeRecord{u"com.example.kept"_s, s, e}));

    // A window without rows is an empty list, not nothing.
    const std::optional<QList<MacScreenTimeRecord>> none =
        MacScreenTime::readRecords(database, berlinAt(2026, 1, 1), berlinAt(2026, 1, 2), now);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
}

TEST(MacScreenTimeDatabaseTest, WithoutSourcesEveryDeviceCounts)
{
    const QString database = testenv::freshFolder() + u"/knowledgeC.db";
    // Built without sources, the fixture gives the reader no ground to drop source 3, which
    // RowRules sees rejected.
    KnowledgeFixture fixture(database, KnowledgeFixture::Sources::absent);
    // Rows that begin before the window and end after it come back unclipped.
    fixture.add("com.example.other.device", berlinAt(2026, 3, 9, 23), berlinAt(2026, 3, 10, 11), 3);
    const std::optional<QList<MacScreenTimeRecord>> records = readDay(database);
    ASSERT_TRUE(records);
    // The start stays at 23:00 on the 9th although the window opens at midnight. Clipping is left
    // to the summaries.
    EXPECT_EQ(*records, (QList<MacScreenTimeRecord>{{u"com.example.other.device"_s,
                                                     berlinAt(2026, 3, 9, 23).secondsSinceReference,
                                                     berlinAt(2026, 3, 10, 11).secondsSinceReference}}));
}

TEST(MacScreenTimeDatabaseTest, LockedDatabaseGivesNothingPromptly)
{
    const QString database = testenv::freshFolder() + u"/knowledgeC.db";
    KnowledgeFixture fixture(database);
    fixture.add("com.example.app", berlinAt(2026, 3, 10, 9), berlinAt(2026, 3, 10, 10));
    // Another connection holds the database's exclusive lock while it writes.
    fixture.exec("BEGIN EXCLUSIVE");
    fixture.add("com.example.app", berlinAt(2026, 3, 10, 10), berlinAt(2026, 3, 10, 11));
    // A locked database must give nothing rather than an empty list, which would read as a day
    // without use.
    EXPECT_EQ(readDay(database), std::nullopt);
    EXPECT_EQ(MacScreenTime::readStreamCounts(database), std::nullopt);
    fixture.exec("COMMIT");
    ASSERT_TRUE(readDay(database));
    EXPECT_EQ(readDay(database)->size(), 2);
}

TEST(MacScreenTimeDatabaseTest, TheRowLimitHolds)
{
    const QString database = testenv::freshFolder() + u"/knowledgeC.db";
    KnowledgeFixture fixture(database);
    fixture.exec("BEGIN");
    const QByteArray first = QByteArray::number(berlinAt(2026, 3, 10, 1).secondsSinceReference, 'f', 0);
    // Rows start 0.1 s apart and last 0.05 s. The last begins 20001 s after 01:00, about 06:33, so
    // all 200010 fall inside the window and only the limit can remove some.
    fixture.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200010) "
                 "INSERT INTO ZOBJECT (ZSTREAMNAME, ZVALUESTRING, ZSTARTDATE, ZENDDATE, ZSOURCE) "
                 "SELECT '/app/usage', 'com.example.app', " + first + " + i * 0.1, " + first + " + i * 0.1 + 0.05, 1 FROM n");
    fixture.exec("COMMIT");
    const std::optional<QList<MacScreenTimeRecord>> records = readDay(database);
    ASSERT_TRUE(records);
    EXPECT_EQ(records->size(), 200000);
}

TEST(MacScreenTimeDatabaseTest, StreamCensus)
{
    const QString many = testenv::freshFolder() + u"/knowledgeC.db";
    {
        KnowledgeFixture fixture(many);
        fixture.exec("BEGIN");
        // 100 streams of one row and 500 of two: only the 500 larger ones are reported.
        fixture.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
                     "INSERT INTO ZOBJECT (ZSTREAMNAME) SELECT '/stream/' || (i % 600) FROM n");
        fixture.exec("COMMIT");
    }
    const std::optional<QList<kit::MacKnowledgeStream>> streams = MacScreenTime::readStreamCounts(many);
    ASSERT_TRUE(streams);
    // i runs to 1100, so the remainders 1 to 500 occur twice (1 and 601, up to 500 and 1100),
    // while 0 and 501 to 599 occur once.
    ASSERT_EQ(streams->size(), 500);
    for (const kit::MacKnowledgeStream &stream : *streams)
        EXPECT_EQ(stream.rows, 2);

    const QString few = testenv::freshFolder() + u"/knowledgeC.db";
    KnowledgeFixture fixture(few);
    fixture.exec("INSERT INTO ZOBJECT (ZSTREAMNAME) VALUES (NULL), (NULL), (NULL), ('/app/usage'), ('/app/usage'), "
                 "('/a'), (x'07')");
    // The three NULL names would form the largest group, yet they are left out, as is the blob
    // name. Larger counts come first.
    EXPECT_EQ(MacScreenTime::readStreamCounts(few),
              (QList<kit::MacKnowledgeStream>{{u"/app/usage"_s, 2}, {u"/a"_s, 1}}));
}
