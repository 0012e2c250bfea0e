/*
 * Lays out a small proc folder for each row, with a stat file and, where the row has one, a
 * boot_id file, and checks what ShelfBoot::current makes of it. The session and the time are read
 * apart from each other, so a missing boot id does not cost the boot time.
 */
#include "kit/documents/shelf/ShelfBoot.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

using namespace Qt::StringLiterals;

namespace {

using ShelfBootTest = SharedFolderTest;

} // namespace

// The boot is read from a proc folder of fixture files.
TEST_F(ShelfBootTest, ReadsTheSessionAndTheBootTimeUnderTheProcRoot)
{
    const kit::Date now = kit::Date::fromUnixSeconds(1800000000);
    const struct {
        const char *name;
        std::optional<QByteArray> bootID;
        QByteArray stat;
        std::optional<QString> session;
        std::optional<kit::Date> time; // none: now less the time since boot
    } rows[] = {
        {"both known", QByteArray("6f9e2c3a-1b2d-4e5f-8a9b-0c1d2e3f4a5b\n"), "cpu  1 2 3\nbtime 1700000000\nprocesses 5\n",
         u"6f9e2c3a-1b2d-4e5f-8a9b-0c1d2e3f4a5b"_s, kit::Date::fromUnixSeconds(1700000000)},
        {"no boot id", std::nullopt, "btime 1700000000\n", std::nullopt, kit::Date::fromUnixSeconds(1700000000)},
        {"no btime line", QByteArray("\n"), "cpu  1 2 3\nbtime nonsense\n", std::nullopt, std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString proc = testenv::freshFolder(u"proc"_s);
        if (row.bootID)
            writeAll(proc + u"/sys/kernel/random/boot_id"_s, *row.bootID);
        writeAll(proc + u"/stat"_s, row.stat);
        const kit::ShelfBoot boot = kit::ShelfBoot::current(now, proc);
        EXPECT_EQ(boot.session, row.session);
        if (row.time) {
            EXPECT_EQ(boot.time, *row.time);
        } else {
            // Without a usable btime the result depends on how long this machine has been up, so
            // no exact value can be expected here.
            EXPECT_LT(boot.time, now);
        }
    }
}
