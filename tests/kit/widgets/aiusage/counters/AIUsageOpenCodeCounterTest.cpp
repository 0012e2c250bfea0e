#include "kit/widgets/aiusage/counters/AIUsageOpenCodeCounter.h"

#include "tests/kit/widgets/aiusage/PinnedCalendars.h"
#include "tests/kit/widgets/aiusage/UsageDatabase.h"
#include "tests/kit/widgets/aiusage/UsageHomeTree.h"

#include <gtest/gtest.h>

namespace {

using kit::AIUsageOpenCodeCounter;

// Monday 2030-01-07 10:00 UTC in British weeks: the horizon is Sunday 10:00.
const kit::Date monday = utc(2030, 1, 7, 10);
constexpr qint64 mondayMs = 1894010400000;

QByteArray message(const char *id, qint64 created, const char *role, const char *tokens, const char *session = "s1")
{
    return "INSERT OR REPLACE INTO message(id, session_id, time_created, data) VALUES ('" + QByteArray(id) + "', '"
        + QByteArray(session) + "', " + QByteArray::number(created) + R"(, '{"role":")" + QByteArray(role)
        + R"(","tokens":)" + QByteArray(tokens) + "}');";
}

struct OpenCodeRig {
    UsageHomeTree tree;
    QString path = tree.path(QStringLiteral(".local/share/opencode/opencode.db"));
    bool made = QDir().mkpath(QFileInfo(path).path());
    UsageDatabase writer{path};
    AIUsageOpenCodeCounter counter{path};

    OpenCodeRig()
    {
        counter.setCalendar(pinnedCalendar("en_GB", "UTC"));
        writer.exec("PRAGMA journal_mode=WAL;"
                    "CREATE TABLE session(id TEXT PRIMARY KEY, time_updated INTEGER);"
                    "CREATE TABLE message(id TEXT PRIMARY KEY, session_id TEXT, time_created INTEGER, data TEXT);"
                    "INSERT INTO session VALUES ('s1', 0), ('s2', 0);");
    }
};

const QSet<QString> someChange{QStringLiteral("/x/opencode.db-wal")};

} // namespace

// The horizon reaches back a day early in the week; assistant messages sum their five token
// numbers, a missing one counting 0; other roles count nothing.
TEST(AIUsageOpenCodeCounter, CountsAssistantMessagesSinceTheHorizon)
{
    OpenCodeRig rig;
    ASSERT_TRUE(rig.writer.exec(message("a", mondayMs - 20 * 3600000, "assistant",
                                        R"({"input":10,"output":5,"reasoning":0,"cache":{"read":100}})")
                                + message("b", mondayMs - 3 * 86400000LL, "assistant", R"({"input":1000})")
                                + message("c", mondayMs - 3600000, "user", R"({"input":1000})")
                                + message("d", mondayMs - 3600000, "assistant", R"({"input":-4})")));
    const kit::AIUsageTokenUse use = rig.counter.count(std::nullopt, monday);
    EXPECT_EQ(use.week, 0);
    EXPECT_EQ(use.window, 115);
    EXPECT_EQ(rig.counter.lastAsked(), mondayMs);
    // On the Saturday of that week the horizon is the week's start: a message of Monday is inside, one of
    // Sunday night is not.
    OpenCodeRig saturday;
    ASSERT_TRUE(saturday.writer.exec(message("a", mondayMs + 3600000, "assistant", R"({"input":7})")
                                     + message("b", mondayMs - 11 * 3600000, "assistant", R"({"input":3})")));
    EXPECT_EQ(saturday.counter.count(std::nullopt, utc(2030, 1, 12, 10)).week, 7);
}

// Later counts ask only for the sessions updated lately, and a message rewritten with more
// tokens replaces its entry; a query that fails leaves the last complete count where it was.
TEST(AIUsageOpenCodeCounter, ReadsRecentSessionsAndReplacesMessages)
{
    OpenCodeRig rig;
    ASSERT_TRUE(rig.writer.exec(message("a", mondayMs - 60000, "assistant", R"({"output":50})")));
    EXPECT_EQ(rig.counter.count(someChange, monday).window, 50);

    ASSERT_TRUE(rig.writer.exec(message("a", mondayMs - 60000, "assistant", R"({"output":80})")
                                + message("z", mondayMs - 60000, "assistant", R"({"output":1000})", "s2")
                                + "UPDATE session SET time_updated = " + QByteArray::number(mondayMs - 300000)
                                + " WHERE id = 's1';"));
    EXPECT_EQ(rig.counter.count(someChange, monday.adding(60)).window, 80);
    EXPECT_EQ(rig.counter.lastAsked(), mondayMs + 60000);

    ASSERT_TRUE(rig.writer.exec("DROP TABLE session;"));
    EXPECT_EQ(rig.counter.count(someChange, monday.adding(120)).window, 80);
    EXPECT_EQ(rig.counter.lastAsked(), mondayMs + 60000);

    // A full count reads every message again; a reset makes the next count full.
    rig.counter.reset();
    EXPECT_EQ(rig.counter.count(someChange, monday.adding(180)).window, 1080);
}

// Without its database the counter keeps what it counted; the file is never written.
TEST(AIUsageOpenCodeCounter, KeepsItsCountsWithoutTheDatabase)
{
    OpenCodeRig rig;
    ASSERT_TRUE(rig.writer.exec(message("a", mondayMs - 60000, "assistant", R"({"output":50})")));
    EXPECT_EQ(rig.counter.count(std::nullopt, monday).window, 50);
    const QString moved = rig.path + QStringLiteral(".moved");
    ASSERT_TRUE(QFile::rename(rig.path, moved));
    EXPECT_EQ(rig.counter.count(std::nullopt, monday).window, 50);
    EXPECT_FALSE(QFile::exists(rig.path));
    EXPECT_EQ(rig.counter.paths(), QStringList{QFileInfo(rig.path).path()});
    EXPECT_TRUE(rig.counter.matters(QStringLiteral("/a/opencode.db-wal")));
    EXPECT_FALSE(rig.counter.matters(QStringLiteral("/a/opencode.db-shm")));
}
