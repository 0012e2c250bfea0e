#include "kit/files/PrivateFile.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

TEST(PrivateFile, WritesArePrivateWhateverTheUmask)
{
    const mode_t old = ::umask(0);
    const QString base = testenv::freshFolder(u"private"_s);
    const QString file = base + u"/a/b/data.bin"_s;
    const auto written = kit::writePrivateFileAtomically(file, "secret");
    ::umask(old);
    ASSERT_TRUE(written.has_value()) << kit::describe(written.error()).toStdString();
    EXPECT_EQ(testenv::fileMode(base + u"/a"_s), 0700);
    EXPECT_EQ(testenv::fileMode(base + u"/a/b"_s), 0700);
    EXPECT_EQ(testenv::fileMode(file), 0600);
    EXPECT_EQ(kit::readPrivateFile(file), QByteArray("secret"));

    // Replacing keeps no temporary file and leaves an existing folder's mode alone.
    QFile::setPermissions(base + u"/a/b"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup);
    ASSERT_TRUE(kit::writePrivateFileAtomically(file, "newer").has_value());
    EXPECT_EQ(testenv::fileMode(base + u"/a/b"_s), 0750);
    EXPECT_EQ(QDir(base + u"/a/b"_s).entryList(QDir::Files | QDir::Hidden), QStringList{u"data.bin"_s});
    EXPECT_EQ(kit::readPrivateFile(file), QByteArray("newer"));
}

TEST(PrivateFile, ReadingTellsMissingFromUnusable)
{
    using Reason = kit::PrivateFileReadError::Reason;
    const QString base = testenv::freshFolder(u"private-read"_s);
    QDir().mkpath(base + u"/folder"_s);
    ASSERT_TRUE(kit::writePrivateFileAtomically(base + u"/real"_s, "x").has_value());
    QFile::link(base + u"/real"_s, base + u"/link"_s);
    ::mkfifo(QFile::encodeName(base + u"/pipe"_s).constData(), 0600);

    const struct {
        const char *name;
        Reason reason;
    } cases[] = {{"absent", Reason::missing}, {"nofolder/absent", Reason::missing}, {"folder", Reason::unreadable},
                 {"link", Reason::unreadable}, {"pipe", Reason::unreadable}};
    for (const auto &c : cases) {
        const auto read = kit::readPrivateFile(base + u'/' + QLatin1StringView(c.name));
        ASSERT_FALSE(read.has_value()) << c.name;
        EXPECT_EQ(read.error().reason, c.reason) << c.name;
    }
}

// Files from a few bytes to past the size at which the reader prepares its buffer in large pages
// read back whole, with the spare room asked for behind them, at any alignment of their end.
TEST(PrivateFile, FilesOfEverySizeReadBackWholeWithTheirSpareRoom)
{
    const QString base = testenv::freshFolder(u"private-sizes"_s);
    constexpr qsizetype mebibyte = 1024 * 1024;
    const struct {
        qsizetype size;
        qsizetype spare;
    } cases[] = {{1, 0},
                 {4096, 64},
                 {8 * mebibyte - 1, 64},
                 {8 * mebibyte + 4097, 0},
                 {9 * mebibyte + 123, 64},
                 // Large files are read in blocks of 8 MiB by two threads: whole blocks, and a
                 // short last one.
                 {16 * mebibyte, 64},
                 {24 * mebibyte + 4097, 64}};
    for (const auto &c : cases) {
        // A block of a prime length, so no page of the file repeats the one before it.
        QByteArray block(251, Qt::Uninitialized);
        for (qsizetype at = 0; at < block.size(); ++at)
            block[at] = static_cast<char>(at);
        const QByteArray bytes = block.repeated(c.size / block.size() + 1).first(c.size);
        const QString file = base + u"/f"_s + QString::number(c.size);
        ASSERT_TRUE(kit::writePrivateFileAtomically(file, bytes).has_value()) << c.size;
        const auto read = kit::readPrivateFile(file, c.spare);
        ASSERT_TRUE(read.has_value()) << c.size;
        EXPECT_TRUE(*read == bytes) << c.size;
        EXPECT_GE(read->capacity() - read->size(), c.spare) << c.size;
    }
}

TEST(PrivateFile, AFailedWriteLeavesTheOldFileAndNoLeftovers)
{
    const QString base = testenv::freshFolder(u"private-fail"_s);
    QDir().mkpath(base + u"/target/inside"_s); // a folder where the file should go
    const auto written = kit::writePrivateFileAtomically(base + u"/target"_s, "bytes");
    ASSERT_FALSE(written.has_value());
    EXPECT_TRUE(kit::describe(written.error()).contains(u"target"_s));
    EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"target"_s});

    ASSERT_TRUE(kit::writePrivateFileAtomically(base + u"/file"_s, "bytes").has_value());
    EXPECT_FALSE(kit::writePrivateFileAtomically(base + u"/file/child"_s, "x").has_value());
    EXPECT_FALSE(kit::ensurePrivateFolder(base + u"/file"_s).has_value());
    EXPECT_TRUE(kit::ensurePrivateFolder(base + u"/target"_s).has_value());
}

// A write that fails says which step failed, on which path, and the system's error number, so a
// full disk and a folder that may not be written are told apart without reading a sentence. The
// disk is a tmpfs of 16 KiB, which only the superuser may mount; the superuser is denied the
// folder through a file-system identity of nobody's, on this thread alone.
TEST(PrivateFile, AWriteTellsAFullDiskFromAFolderItMayNotWrite)
{
    using Operation = kit::FileError::Operation;
    const QString base = testenv::freshFolder(u"private-errors"_s);

    const QString closed = base + u"/closed"_s;
    ASSERT_TRUE(kit::writePrivateFileAtomically(closed + u"/file"_s, "old").has_value());
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0500), 0);
    const bool root = ::geteuid() == 0;
    if (root)
        ::setfsuid(65534);
    const auto refused = kit::writePrivateFileAtomically(closed + u"/file"_s, "new");
    if (root)
        ::setfsuid(0);
    ::chmod(QFile::encodeName(closed).constData(), 0700);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().code, EACCES);
    EXPECT_EQ(kit::readPrivateFile(closed + u"/file"_s), QByteArray("old"));

    const QString small = base + u"/small"_s;
    QDir().mkpath(small);
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "a full disk needs a tmpfs, which only the superuser may mount";
    const auto full = kit::writePrivateFileAtomically(small + u"/file"_s, QByteArray(1024 * 1024, 'x'));
    const QStringList left = QDir(small).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ::umount2(QFile::encodeName(small).constData(), MNT_DETACH);
    ASSERT_FALSE(full.has_value());
    EXPECT_EQ(full.error(), (kit::FileError{Operation::write, small + u"/file"_s, ENOSPC}));
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    EXPECT_NE(kit::describe(full.error()), kit::describe(refused.error()));
}

// Sets a file's (or a link's own) modification time to `seconds` ago.
void ageBy(const QString &path, std::time_t seconds)
{
    const std::time_t then = std::time(nullptr) - seconds;
    const timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(PrivateFile, StaleTemporariesOfAKilledWriterAreRemoved)
{
    const QString folder = testenv::freshFolder(u"leftovers"_s);
    const auto make = [&](const QString &name) -> QString {
        QFile file(folder + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plaintext pins");
        return file.fileName();
    };
    struct Case {
        QString name;
        std::time_t age;
        bool removed;
    };
    const Case cases[] = {
        {u".History.sealed.a1B2c3"_s, 3600, true},
        {u".pins.json.ZZZZZZ"_s, 600, true},
        {u".History.sealed.q9W8e7"_s, 10, false},  // may be a write still running
        {u"History.sealed"_s, 3600, false},         // the file itself
        {u".hidden"_s, 3600, false},                // not a temporary of ours
        {u".notes.txt.abc"_s, 3600, false},         // suffix too short
        {u".notes.txt.abc-12"_s, 3600, false},      // not letters and digits
    };
    for (const Case &c : cases)
        ageBy(make(c.name), c.age);
    // A folder or a link with a temporary's name is not something a writer left.
    QDir(folder).mkdir(u".dir.sealed.ABCDEF"_s);
    ageBy(folder + u"/.dir.sealed.ABCDEF"_s, 3600);
    ASSERT_EQ(::symlink("History.sealed", QFile::encodeName(folder + u"/.link.sealed.ABCDEF"_s).constData()), 0);
    ageBy(folder + u"/.link.sealed.ABCDEF"_s, 3600);

    EXPECT_EQ(kit::removeStaleTemporaries(folder, std::chrono::minutes(5)), 2);
    for (const Case &c : cases)
        EXPECT_EQ(QFileInfo::exists(folder + u'/' + c.name), !c.removed) << c.name.toStdString();
    EXPECT_TRUE(QFileInfo(folder + u"/.dir.sealed.ABCDEF"_s).isDir());
    EXPECT_TRUE(QFileInfo(folder + u"/.link.sealed.ABCDEF"_s).isSymLink());
    EXPECT_EQ(kit::removeStaleTemporaries(folder + u"/missing"_s, std::chrono::minutes(5)), 0);
}

} // namespace

namespace {

// The sweeps that need no age, for callers that know no writer can be under way: every
// temporary of a folder, or every temporary of one file. Young temporaries go too; what is not
// a writer's temporary stays.
TEST(PrivateFile, SweepsWithoutAnAgeTakeYoungTemporariesAndNothingElse)
{
    const struct {
        const char *name;
        bool byAll;      // removed by removeAllTemporaries
        bool byHistory;  // removed by removeTemporariesOf("History.sealed")
    } cases[] = {
        {".History.sealed.a1B2c3", true, true},
        {".History.sealed.q9W8e7", true, true},
        {".pins.json.ZZZZZZ", true, false},          // another file's temporary
        {".History.sealed.old.a1B2c3", true, false}, // the temporary of "History.sealed.old"
        {"History.sealed", false, false},            // the file itself
        {".hidden", false, false},
        {".History.sealed.abc", false, false},       // suffix too short
    };
    for (const bool all : {true, false}) {
        const QString folder = testenv::freshFolder(all ? u"sweep-all"_s : u"sweep-one"_s);
        for (const auto &c : cases) {
            QFile file(folder + u'/' + QString::fromLatin1(c.name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("a copy being replaced");
        }
        const int removed = all ? kit::removeAllTemporaries(folder)
                                : kit::removeTemporariesOf(folder + u"/History.sealed"_s);
        int expected = 0;
        for (const auto &c : cases) {
            const bool gone = all ? c.byAll : c.byHistory;
            expected += gone ? 1 : 0;
            EXPECT_EQ(QFileInfo::exists(folder + u'/' + QString::fromLatin1(c.name)), !gone)
                << c.name << (all ? " (all)" : " (one file)");
        }
        EXPECT_EQ(removed, expected);
    }
    EXPECT_EQ(kit::removeAllTemporaries(testenv::freshFolder(u"sweep-none"_s) + u"/missing"_s), 0);
}

} // namespace
