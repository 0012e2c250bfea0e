/*
 * Checks how raw byte counts for a volume become the figures a storage view shows. Figures pass
 * through make() or fromFigures(), which clamp them so that empty is at most free and free at most
 * total, and the level, the used fraction and the low-space test are worked out from such numbers.
 * The volume tests go one step lower, to block counts, the mount table and escaped labels. Most
 * cases use fixed input; one reads the real root volume and can therefore check only relations.
 */
#include "kit/widgets/monitors/StartupDiskSpace.h"
#include "kit/widgets/monitors/VolumeSpace.h"

#include "tests/support/FifoRead.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::StartupDiskSpace;
using kit::StorageLevel;

constexpr qint64 largest = std::numeric_limits<qint64>::max();

} // namespace

// Each row gives the input first and then what make() must store, so a row reads from left to
// right.
TEST(StartupDiskSpace, ClampsItsFigures)
{
    struct Case {
        qint64 free, total;
        std::optional<qint64> empty;
        qint64 storedFree, storedTotal, storedEmpty;
    };
    // The total is settled first, then free is held within 0 and total, then empty within 0 and
    // free. For -5 of 100 with 10 empty, free becomes 0, and that pulls empty down to 0 as well. A
    // total of -1 becomes 0 and takes the free 40 with it.
    const Case cases[] = {
        {50, 100, 30, 50, 100, 30},
        {150, 100, std::nullopt, 100, 100, 100}, // free above total; empty follows the given free
        {-5, 100, 10, 0, 100, 0},
        {40, -1, std::nullopt, 0, 0, 0},
        {40, 100, -3, 40, 100, 0},
        {40, 100, 90, 40, 100, 40},
        {largest, largest, std::nullopt, largest, largest, largest},
    };
    for (const Case &c : cases) {
        const StartupDiskSpace space = StartupDiskSpace::make(u"Root"_s, c.free, c.total, c.empty);
        EXPECT_EQ(space.free, c.storedFree) << c.free << " of " << c.total;
        EXPECT_EQ(space.total, c.storedTotal) << c.free << " of " << c.total;
        EXPECT_EQ(space.empty, c.storedEmpty) << c.free << " of " << c.total;
        // Purgeable space is the gap between the two stored figures, 50 - 30 = 20 in the first
        // row. It cannot be negative while empty stays at or below free.
        EXPECT_EQ(space.purgeable(), space.free - space.empty);
    }
}

TEST(StartupDiskSpace, LevelsAndFractions)
{
    // Each limit belongs to the lower level: 0.85 is still roomy and 0.95 still nearly full. A
    // negative fraction or NaN also counts as roomy, so a bad figure raises no alarm.
    const std::pair<double, StorageLevel> fractions[] = {
        {0.85, StorageLevel::roomy}, {0.851, StorageLevel::nearlyFull}, {0.95, StorageLevel::nearlyFull},
        {0.96, StorageLevel::full},  {-0.5, StorageLevel::roomy},      {std::nan(""), StorageLevel::roomy},
    };
    for (const auto &[fraction, level] : fractions)
        EXPECT_EQ(kit::storageLevel(fraction), level) << fraction;

    const StartupDiskSpace full = StartupDiskSpace::make(u"Root"_s, 0, 100);
    EXPECT_EQ(full.level(), StorageLevel::full);
    EXPECT_DOUBLE_EQ(full.usedFraction(), 1.0);
    // With a total of 0 there is nothing to divide by, so the used fraction must come out as 0 and
    // not as NaN.
    const StartupDiskSpace nothing = StartupDiskSpace::make(u"Root"_s, 0, 0);
    EXPECT_EQ(nothing.level(), StorageLevel::roomy);
    EXPECT_DOUBLE_EQ(nothing.usedFraction(), 0.0);
    EXPECT_EQ(StartupDiskSpace::make(u"Root"_s, 100, 100).level(), StorageLevel::roomy);

    // Low means strictly under a tenth in these rows: 10 of 100 is not low, 9 of 100 is. An
    // unknown total of 0 is not low either.
    EXPECT_FALSE(kit::storageIsLow(0, 0));
    EXPECT_FALSE(kit::storageIsLow(10, 100));
    EXPECT_TRUE(kit::storageIsLow(9, 100));
    EXPECT_EQ(kit::storageSizeText(-5), kit::storageSizeText(0));
    // Sizes use decimal units, so 12,000 bytes are exactly 12 KB.
    EXPECT_EQ(kit::storageSizeText(12'000), u"12 KB"_s);
}

TEST(StartupDiskSpace, FromTheSystemsFigures)
{
    struct Case {
        std::optional<qint64> important, available, total;
        std::optional<StartupDiskSpace> expected;
    };
    const QString name = StartupDiskSpace::unnamed();
    // The important figure becomes free and the available one becomes empty; if one is missing,
    // the other serves for both. In the first row 200 is clamped to the total of 100 and 50 stays
    // empty. Without either figure, or without a positive total, there is no result at all.
    const Case cases[] = {
        {200, 50, 100, StartupDiskSpace{name, 100, 100, 50}},
        {std::nullopt, 40, 100, StartupDiskSpace{name, 40, 100, 40}},
        {30, std::nullopt, 100, StartupDiskSpace{name, 30, 100, 30}},
        {-10, 40, 100, StartupDiskSpace{name, 0, 100, 0}},
        {std::nullopt, std::nullopt, 100, std::nullopt},
        {10, 10, 0, std::nullopt},
        {10, 10, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StartupDiskSpace::fromFigures(std::nullopt, c.important, c.available, c.total), c.expected);
    EXPECT_EQ(StartupDiskSpace::fromFigures(u"Data"_s, 1, 1, 2)->name, u"Data"_s);
    EXPECT_EQ(name, u"System Disk"_s);
}

TEST(StartupDiskSpace, ReadsTheRootVolume)
{
    // The figures differ on each machine, so only their relations are checked. This read yields no
    // separate purgeable part, hence empty equals free.
    const std::optional<StartupDiskSpace> space = StartupDiskSpace::read();
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(space->total, 0);
    EXPECT_LE(space->free, space->total);
    EXPECT_EQ(space->empty, space->free);
    EXPECT_FALSE(space->name.isEmpty());
}

TEST(VolumeSpace, SaturatesInsteadOfWrapping)
{
    EXPECT_EQ(kit::VolumeSpace::fromBlocks(10, 20, 4096), (kit::VolumeSpace{40960, 81920}));
    // The block counts times 2^40 do not fit in 64 bits. A wrapped product could look like a small
    // or negative size, so both figures must stop at the largest qint64.
    const kit::VolumeSpace huge = kit::VolumeSpace::fromBlocks(~0ULL, ~0ULL / 2, 1ULL << 40);
    EXPECT_EQ(huge.available, largest);
    EXPECT_EQ(huge.total, largest);
    EXPECT_FALSE(kit::VolumeSpace::read(testenv::home() + u"/no-such-folder"_s).has_value());
}

// The mount table goes through the one bounded reader: a fifo in its place is no table, at once.
TEST(VolumeSpace, AFifoForTheMountTableIsNoTableAndDoesNotBlock)
{
    const QString fifo = testenv::freshFolder(u"fifo-mounts"_s) + u"/mountinfo"_s;
    ASSERT_TRUE(testenv::makeFifo(fifo));
    // The outer optional tells whether the read came back in time, the inner one whether a root
    // line was found. A plain open of a fifo without a writer would wait.
    const auto root = testenv::readWithoutBlocking(fifo, [&] { return kit::rootMountLine(fifo); });
    ASSERT_TRUE(root.has_value()) << "reading the mount table waited on the fifo";
    EXPECT_FALSE(root->has_value());
}

TEST(VolumeSpace, FindsTheRootsLineAndLabel)
{
    const QString folder = testenv::freshFolder(u"mounts"_s);
    // A hundred thousand mounts, a line too long to be one, and the root mounted twice: the
    // last mount over "/" is the one that shows.
    QByteArray table = "21 1 8:1 / / rw - ext4 /dev/sda1 rw\n";
    // The table writes a space in a path as the octal escape \040, so this line still has its
    // usual number of fields.
    table += "22 21 0:5 / /mnt/with\\040space rw - tmpfs tmpfs rw\n";
    table += QByteArray(100'000, 'x') + '\n';
    for (int i = 0; i < 100'000; ++i)
        table += "30 21 0:" + QByteArray::number(i) + " / /run/user/" + QByteArray::number(i) + " rw - tmpfs tmpfs rw\n";
    table += "40 21 0:99 / / rw - overlay overlay rw\n";
    ASSERT_TRUE(testenv::writeFile(folder + u"/mountinfo"_s, table));
    const std::optional<kit::MountLine> root = kit::rootMountLine(folder + u"/mountinfo"_s);
    ASSERT_TRUE(root.has_value());
    // The first root line has device 8:1 and the last 0:99, so this fails if the search stops at
    // the first match or gives up at the overlong line.
    EXPECT_EQ(root->device, u"0:99"_s);
    EXPECT_FALSE(kit::rootMountLine(folder + u"/missing"_s).has_value());

    EXPECT_EQ(kit::udevUnescaped(u"My\\x20Disk"_s), u"My Disk"_s);
    // The two escapes are the UTF-8 bytes of one letter, so bytes must be gathered before the text
    // is decoded. An escape without its digits, as in the next check, stays as written.
    EXPECT_EQ(kit::udevUnescaped(u"Caf\\xc3\\xa9"_s), u"Café"_s);
    EXPECT_EQ(kit::udevUnescaped(u"odd\\x"_s), u"odd\\x"_s);

    // Nothing in an empty label folder matches the root's device.
    QDir().mkpath(folder + u"/by-label"_s);
    EXPECT_FALSE(kit::rootVolumeLabel(folder + u"/mountinfo"_s, folder + u"/by-label"_s).has_value());
}
