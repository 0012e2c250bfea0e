/*
 * Checks a counter that sums the token columns of an SQLite table. A rig creates the database
 * below its own home tree, a writer fills it and the counter reads the same path at a fixed Monday
 * morning. Counting without a set of changes is a full count and counting with one is an update;
 * the tests rest on that difference.
 */
#include "kit/widgets/aiusage/counters/AIUsageCopilotCounter.h"

#include "tests/kit/widgets/aiusage/PinnedCalendars.h"
#include "tests/kit/widgets/aiusage/UsageDatabase.h"
#include "tests/kit/widgets/aiusage/UsageHomeTree.h"

#include <gtest/gtest.h>

namespace {

using kit::AIUsageCopilotCounter;

const kit::Date monday = utc(2030, 1, 7, 10);
// The path is not the rig's store, yet updates given this set still read the new rows there.
const QSet<QString> someChange{QStringLiteral("/x/session-store.db")};

struct CopilotRig {
    UsageHomeTree tree;
    QString path = tree.path(QStringLiteral(".copilot/session-store.db"));
    // Members are built in the order they stand, so the folder exists before the writer opens its
    // database in it.
    bool made = QDir().mkpath(QFileInfo(path).path());
    std::unique_ptr<UsageDatabase> writer = std::make_unique<UsageDatabase>(path);
    AIUsageCopilotCounter counter{path};

    CopilotRig()
    {
        counter.setCalendar(pinnedCalendar("en_GB", "UTC"));
        create();
    }

    void create()
    {
        writer->exec("PRAGMA journal_mode=WAL; CREATE TABLE assistant_usage_events(id INTEGER PRIMARY KEY, created_at TEXT,"
                     " input_tokens INTEGER, output_tokens INTEGER);");
    }

    bool add(qint64 id, const char *created, const char *input, const char *output)
    {
        return writer->exec("INSERT INTO assistant_usage_events VALUES (" + QByteArray::number(id) + ", '" + created + "', "
                            + input + ", " + output + ");");
    }
};

} // namespace

// Rows past the last one read only, NULL tokens as 0, rows before the horizon never.
TEST(AIUsageCopilotCounter, ReadsNewRowsOnly)
{
    CopilotRig rig;
    // Rows 1 to 3 give 60 + 40 + 50 = 150. Row 4 is two days old and row 5 has no readable time,
    // so neither moves the last row past 3.
    ASSERT_TRUE(rig.add(1, "2030-01-07 09:00:10", "60", "40") && rig.add(2, "2030-01-07 09:00:20", "0", "NULL")
                && rig.add(3, "2030-01-07 09:00:30", "NULL", "50") && rig.add(4, "2030-01-05 09:00:00", "999", "0")
                && rig.add(5, "not a date", "999", "0"));
    const kit::AIUsageTokenUse first = rig.counter.count(std::nullopt, monday);
    EXPECT_EQ(first.window, 150);
    EXPECT_EQ(rig.counter.lastRow(), 3);

    ASSERT_TRUE(rig.add(6, "2030-01-07 09:30:00", "20", "0"));
    EXPECT_EQ(rig.counter.count(someChange, monday).window, 170);
    EXPECT_EQ(rig.counter.lastRow(), 6);
}

// A store replaced by one numbered from 1 again counts nothing until a full count starts over;
// a missing store keeps the minutes of an update but empties a full count.
TEST(AIUsageCopilotCounter, StartsOverOnAFullCount)
{
    CopilotRig rig;
    ASSERT_TRUE(rig.add(1, "2030-01-07 09:00:00", "10", "0") && rig.add(2, "2030-01-07 09:00:00", "10", "0"));
    EXPECT_EQ(rig.counter.count(std::nullopt, monday).window, 20);

    rig.writer.reset();
    ASSERT_TRUE(QFile::remove(rig.path));
    EXPECT_EQ(rig.counter.count(someChange, monday).window, 20);
    rig.writer = std::make_unique<UsageDatabase>(rig.path);
    rig.create();
    // Id 1 is not past the last row read, 2, so the update stays at 20, while the full count after
    // it finds this row's 5 alone.
    ASSERT_TRUE(rig.add(1, "2030-01-07 09:10:00", "5", "0"));
    EXPECT_EQ(rig.counter.count(someChange, monday).window, 20);
    EXPECT_EQ(rig.counter.count(std::nullopt, monday).window, 5);

    ASSERT_TRUE(rig.writer->exec("DROP TABLE assistant_usage_events;"));
    EXPECT_EQ(rig.counter.count(std::nullopt, monday).window, 0);
}
