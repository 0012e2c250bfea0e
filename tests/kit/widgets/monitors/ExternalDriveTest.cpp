/*
 * Checks how a mounted volume becomes a drive entry: which volumes are accepted, how the space
 * figures are bounded and in what order a list comes out. ExternalDrive::from() may return
 * nothing, make() builds an entry straight from its figures, and externalDrives() takes a list of
 * volumes with a function that reads their space. The tests supply that function, so the figures
 * do not depend on what is mounted on the machine.
 */
#include "kit/widgets/monitors/ExternalDrive.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

using kit::ExternalDrive;
using Volume = kit::VolumeService::Volume;

std::optional<kit::VolumeSpace> halfFull(const QString &)
{
    return kit::VolumeSpace{.available = 50, .total = 100};
}

} // namespace

TEST(ExternalDrive, WhichVolumesAreListed)
{
    struct Case {
        Volume volume;
        std::optional<QString> name;
    };
    // No name means that the volume must be refused. hintSystem alone hides a volume, but
    // removable or ejectable brings it back, while hintIgnore wins even over removable. Without a
    // label the last part of the path serves as the name.
    const Case cases[] = {
        {{.mountPoint = u"/"_s, .removable = true}, std::nullopt},
        {{.mountPoint = u"/media/me/STICK"_s, .label = u"Stick"_s}, u"Stick"_s},
        {{.mountPoint = u"/media/me/NONAME"_s}, u"NONAME"_s},
        {{.mountPoint = u"/media/me/hidden"_s, .hintIgnore = true, .removable = true}, std::nullopt},
        {{.mountPoint = u"/home"_s, .hintSystem = true}, std::nullopt},
        {{.mountPoint = u"/media/card"_s, .label = u"Card"_s, .hintSystem = true, .removable = true}, u"Card"_s},
        {{.mountPoint = u"/media/disc"_s, .label = u"Disc"_s, .hintSystem = true, .ejectable = true}, u"Disc"_s},
        {{.mountPoint = u""_s}, std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<ExternalDrive> drive = ExternalDrive::from(c.volume, halfFull(c.volume.mountPoint));
        EXPECT_EQ(drive ? std::optional(drive->name) : std::nullopt, c.name) << c.volume.mountPoint.toStdString();
        if (drive) {
            EXPECT_EQ(drive->id(), c.volume.mountPoint);
            EXPECT_EQ(drive->free, 50);
        }
    }
}

TEST(ExternalDrive, ClampsSpaceAndGradesIt)
{
    // Free space is held between 0 and the total: 150 of 100 becomes 100, and -1 becomes 0. A
    // negative total counts as 0, which also pulls the 20 free down to 0.
    const std::pair<ExternalDrive, std::pair<qint64, qint64>> cases[] = {
        {ExternalDrive::make(u"/a"_s, u"A"_s, 150, 100), {100, 100}},
        {ExternalDrive::make(u"/a"_s, u"A"_s, -1, 100), {0, 100}},
        {ExternalDrive::make(u"/a"_s, u"A"_s, 20, -100), {0, 0}},
    };
    for (const auto &[drive, figures] : cases)
        EXPECT_EQ(std::pair(drive.free, drive.total), figures);
    const ExternalDrive empty = ExternalDrive::make(u"/a"_s, u"A"_s, 0, 0);
    // With a total of 0 there is no share to work out: the drive must not be graded low, and the
    // fraction must be 0 and not the NaN of 0 / 0.
    EXPECT_FALSE(empty.isLow());
    EXPECT_DOUBLE_EQ(empty.usedFraction(), 0);
    EXPECT_TRUE(ExternalDrive::make(u"/a"_s, u"A"_s, 5, 100).isLow());
    EXPECT_DOUBLE_EQ(ExternalDrive::make(u"/a"_s, u"A"_s, 25, 100).usedFraction(), 0.75);

    // No space read: listed, with nothing free of nothing.
    const std::optional<ExternalDrive> unread = ExternalDrive::from({.mountPoint = u"/media/x"_s}, std::nullopt);
    ASSERT_TRUE(unread.has_value());
    EXPECT_EQ(std::pair(unread->free, unread->total), std::pair(qint64(0), qint64(0)));
}

TEST(ExternalDrive, ListsInTheFileManagersOrder)
{
    // Case is ignored and digits compare as numbers, so "Disk 2" precedes "disk 10", where plain
    // text order would put the 10 first.
    const std::vector<Volume> volumes{
        {.mountPoint = u"/media/disk10"_s, .label = u"disk 10"_s},
        {.mountPoint = u"/"_s, .label = u"Root"_s},
        {.mountPoint = u"/media/b"_s, .label = u"beta"_s},
        {.mountPoint = u"/media/disk2"_s, .label = u"Disk 2"_s},
        {.mountPoint = u"/media/a1"_s, .label = u"Alpha"_s},
        {.mountPoint = u"/media/a2"_s, .label = u"alpha"_s},
    };
    std::map<QString, int> asked;
    const std::vector<ExternalDrive> drives = kit::externalDrives(volumes, [&asked](const QString &path) {
        ++asked[path];
        return halfFull(path);
    });
    QStringList paths;
    for (const ExternalDrive &drive : drives)
        paths << drive.path;
    // Equal names keep the order mounted.
    EXPECT_EQ(paths, (QStringList{u"/media/a1"_s, u"/media/a2"_s, u"/media/b"_s, u"/media/disk2"_s, u"/media/disk10"_s}));
    // The root is turned away before its space is read, so the reader is not called for it.
    EXPECT_FALSE(asked.contains(u"/"_s));
}
