/*
 * Tests how a shelf item is traced back to its file after the file was renamed, deleted, trashed
 * or locked away. Items are made from real files under m_base, the disk is then changed, and
 * ShelfLocation::locate is asked with m_places, whose volume folder, mount table and trash lie
 * under m_base too. The tests keep four answers apart: found, gone, waiting for a volume, and
 * unseen because access was refused.
 */
#include "kit/documents/shelf/ShelfBookmark.h"
#include "kit/documents/shelf/ShelfLocation.h"
#include "kit/documents/shelf/SharedShelf.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

#include <QDir>
#include <QFile>

#include <QScopeGuard>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using kit::ShelfItem;
using kit::ShelfLocation;
using Kind = ShelfLocation::Kind;

class ShelfLocationTest : public SharedFolderTest {
protected:
    void SetUp() override
    {
        // This has to come first, since the places below are built on the m_base of the base
        // class.
        SharedFolderTest::SetUp();
        // The user id is fixed at 1000 to match the folder .Trash-1000 in the table below, whoever
        // runs the tests.
        m_places = kit::ShelfPlaces{.volumeFolders = {m_base + u"/vol/"_s},
                                    .mountInfo = m_base + u"/mountinfo"_s,
                                    .trashFolder = m_base + u"/data/Trash"_s,
                                    .uid = 1000};
        // These lines follow the format of /proc/self/mountinfo, whose fifth field is the mount
        // point. Of the folders under vol only Mounted is listed, so Disk and Unplugged count as
        // volumes that are not mounted.
        writeAll(m_places.mountInfo, "22 1 0:21 / /proc rw - proc proc rw\n"
                                     "36 22 8:1 / " + (m_base + u"/vol/Mounted"_s).toUtf8() + " rw - ext4 /dev/sdb1 rw\n");
    }

    QString file(const QString &relative)
    {
        writeAll(m_base + u'/' + relative, "x");
        return m_base + u'/' + relative;
    }
    // Call this while the file is still in place: value() throws if no item could be made, and the
    // rows move or delete the file only afterwards.
    ShelfItem itemFor(const QString &path)
    {
        return ShelfItem::make(path, false, kit::Date{0}, m_clock).value();
    }
    // Creates the target folder first, as QFile::rename does not. A failed assertion ends only
    // this helper and not the calling test.
    static void move(const QString &from, const QString &to)
    {
        QDir().mkpath(QFileInfo(to).path());
        ASSERT_TRUE(QFile::rename(from, to));
    }

    kit::ShelfPlaces m_places;
};

} // namespace

// Each row sets up real files and answers with what locating the item must find.
TEST_F(ShelfLocationTest, FindsRenamedFilesAndNeverGuessesAboutMissingVolumes)
{
    // The rows share one base folder, so each uses file names of its own. Their setUp runs inside
    // the loop, and refreshed tells whether locating must hand back a new bookmark for the item.
    const struct {
        const char *name;
        std::function<ShelfItem()> setUp;
        Kind kind;
        QString foundAt; // relative to the base folder
        bool refreshed;
    } rows[] = {
        {"unchanged", [&] { return itemFor(file(u"a"_s)); }, Kind::found, u"a"_s, false},
        {"renamed in place", [&] {
             const ShelfItem item = itemFor(file(u"b"_s));
             // The item still carries the old name, so the file can be found only through its
             // bookmark.
             move(m_base + u"/b"_s, m_base + u"/b renamed"_s);
             return item;
         }, Kind::found, u"b renamed"_s, true},
        {"deleted", [&] {
             const ShelfItem item = itemFor(file(u"c"_s));
             QFile::remove(m_base + u"/c"_s);
             return item;
         }, Kind::gone, QString(), false},
        {"moved into the trash", [&] {
             const ShelfItem item = itemFor(file(u"data/d"_s));
             move(m_base + u"/data/d"_s, m_base + u"/data/Trash/files/d"_s);
             ShelfItem moved = item;
             // The bookmark is made anew at the trash path and so leads to a file that exists. The
             // item must count as gone all the same, because of where that file lies.
             moved.bookmark = kit::ShelfBookmark::make(m_base + u"/data/Trash/files/d"_s).value();
             return moved;
         }, Kind::gone, QString(), false},
        {"in a volume's own trash", [&] { return itemFor(file(u"x/.Trash-1000/e"_s)); }, Kind::gone, QString(), false},
        {"volume folder gone", [&] {
             const ShelfItem item = itemFor(file(u"vol/Disk/f"_s));
             // With the volume folder itself missing, the disk may just be unplugged, so the item
             // waits and is not given up.
             QDir(m_base + u"/vol/Disk"_s).removeRecursively();
             return item;
         }, Kind::waiting, QString(), false},
        {"volume folder left but not mounted", [&] {
             const ShelfItem item = itemFor(file(u"vol/Unplugged/g"_s));
             // An unplugged disk can leave its empty folder behind. The mount table does not list
             // this one, so the missing file proves nothing.
             QFile::remove(m_base + u"/vol/Unplugged/g"_s);
             return item;
         }, Kind::waiting, QString(), false},
        {"mounted but the file deleted", [&] {
             const ShelfItem item = itemFor(file(u"vol/Mounted/h"_s));
             // The same deletion as above, but on a volume the mount table lists, so here the
             // absence counts.
             QFile::remove(m_base + u"/vol/Mounted/h"_s);
             return item;
         }, Kind::gone, QString(), false},
        {"no bookmark and an existing path", [&] {
             ShelfItem item = itemFor(file(u"i"_s));
             item.bookmark.clear();
             return item;
         }, Kind::found, u"i"_s, true},
        {"a foreign bookmark falls back to the path", [&] {
             ShelfItem item = itemFor(file(u"j"_s));
             item.bookmark = "opaque bytes of another platform";
             return item;
         }, Kind::found, u"j"_s, true},
        {"put on the shelf through a link", [&] {
             const QString target = file(u"l"_s);
             QFile::link(target, m_base + u"/link"_s);
             const ShelfItem item = itemFor(m_base + u"/link"_s);
             // The item stands for the link's target, so losing the link changes nothing and the
             // bookmark needs no refresh.
             QFile::remove(m_base + u"/link"_s);
             return item;
         }, Kind::found, u"l"_s, false},
        {"no bookmark and no path", [] { return ShelfItem{.id = QUuid::createUuid(), .path = std::nullopt}; }, Kind::gone, QString(), false},
        {"a path of 5,000 characters", [&] {
             // This is longer than the 4096 bytes Linux allows for a path, so the lookup fails
             // with another error than a missing file, and must still end as gone, not as unseen.
             return ShelfItem{.id = QUuid::createUuid(), .bookmark = "\x01\x02", .path = m_base + u'/' + QString(5000, u'p')};
         }, Kind::gone, QString(), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const ShelfItem item = row.setUp();
        const ShelfLocation location = ShelfLocation::locate(item, m_places);
        EXPECT_EQ(location.kind, row.kind);
        if (row.kind == Kind::found) {
            EXPECT_EQ(location.path, m_base + u'/' + row.foundAt);
        }
        EXPECT_EQ(location.refreshed.has_value(), row.refreshed);
        if (location.refreshed) {
            // The new bookmark has to record the path just found, or storing it would leave the
            // item with the old one.
            EXPECT_EQ(kit::ShelfBookmark::recordedPath(*location.refreshed), location.path);
        }
    }
}

TEST_F(ShelfLocationTest, BadBookmarksResolveToNothing)
{
    // The length is passed because a plain C string would end at the zero in second place. The 13
    // bytes include the closing null of the literal.
    const QByteArray random("\x9f\x00\xff\x10garbage\x01", 13);
    EXPECT_EQ(kit::ShelfBookmark::recordedPath(random), std::nullopt);
    EXPECT_EQ(kit::ShelfBookmark::resolve(random), std::unexpected(EINVAL));
    EXPECT_EQ(kit::SharedShelf::pathFromBookmark(QByteArray("e30=")), std::nullopt); // "{}"
    EXPECT_EQ(kit::ShelfBookmark::make(m_base + u'/' + QString(5000, u'p')), std::nullopt);
    EXPECT_EQ(kit::ShelfBookmark::make(u"relative"_s), std::nullopt);
}

// A renamed file in a folder too large to look through whole is not taken for gone. Three times
// the limit puts the file past the cut in two runs of three, which is enough to catch a cut that
// reads as gone, at a third of the cost of a folder of 100,000.
TEST_F(ShelfLocationTest, ARenameScanCutShortRemovesNothing)
{
    const QString crowded = m_base + u"/crowded"_s;
    const ShelfItem item = itemFor(file(u"crowded/target"_s));
    for (qsizetype i = 0; i < 3 * kit::ShelfBookmark::scanLimit; ++i) {
        const int fd = ::open(QFile::encodeName(crowded + u"/f"_s + QString::number(i)).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    move(crowded + u"/target"_s, crowded + u"/renamed"_s);
    const ShelfLocation location = ShelfLocation::locate(item, m_places);
    // The order of a folder listing is not fixed, so the file may or may not turn up before the
    // limit. Both outcomes pass, as long as the item is not declared gone.
    EXPECT_NE(location.kind, Kind::gone);
    if (location.kind == Kind::found) {
        EXPECT_EQ(location.path, crowded + u"/renamed"_s);
    }
    kit::ShelfPatch patch;
    patch.record(item, location);
    EXPECT_TRUE(patch.gone.isEmpty());
}

// A file behind a folder this user may not enter cannot be told to exist or not. As root every
// folder opens, so the locating runs in a child that has dropped to the user "nobody".
TEST_F(ShelfLocationTest, ARefusedFolderIsUnseen)
{
    // The item must be made before the folder is locked, while its file can still be reached.
    const ShelfItem item = itemFor(file(u"locked/k"_s));
    ASSERT_TRUE(QFile::setPermissions(m_base + u"/locked"_s, QFileDevice::Permissions()));
    // Runs on each way out of the test, be it the early return, a failed assertion or the skip, so
    // the folder can be cleaned up again.
    const auto unlock = qScopeGuard([this] {
        QFile::setPermissions(m_base + u"/locked"_s, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    if (::geteuid() != 0) {
        EXPECT_EQ(ShelfLocation::locate(item, m_places).kind, Kind::unseen);
        return;
    }
    // The child answers through its exit code, as a failed expectation in it would not reach the
    // parent: 0 for unseen, 1 for another kind, 3 if it could not change user.
    constexpr int cannotDrop = 3;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because setgid is refused once the process is no longer root.
        // Leaving by _exit keeps the child from running the unlock guard and the rest of the test
        // program.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(cannotDrop);
        ::_exit(ShelfLocation::locate(item, m_places).kind == Kind::unseen ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended normally; a crash while locating fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == cannotDrop)
        GTEST_SKIP() << "the child could not drop to an unprivileged user";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
