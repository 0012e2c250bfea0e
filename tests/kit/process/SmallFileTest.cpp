/*
 * Checks the reading of small files under a size limit, in which a file comes back whole, as
 * absent or as an error, but never cut short. A table of cases pairs a kind of path with a length,
 * a limit and the expected answer; one parameterised test builds that path in a temporary folder
 * and reads it. The same paths go through the simpler reader that folds errors into no value. A
 * separate test covers files that hold a single integer.
 */
#include "kit/process/SmallFile.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using kit::SmallFileError;

namespace {

// The middle ground matters here: a path whose parent is missing, or is a plain file, counts as
// absent, while a link, a folder or a fifo is there but refused.
enum class Place { file, absent, underAbsentFolder, underFile, link, folder, fifo, kernelUnreadable };

// What is at the path, how long the file is and the limit it is read with, and what comes back:
// the bytes whole, absent, or an error.
struct SmallFileCase {
    const char *name;
    Place place;
    qsizetype length;
    // The limit is inclusive: 64 bytes read with a limit of 64 come back whole, 65 are too large.
    qsizetype limit;
    enum class Answer { bytes, absent, unreadable, tooLarge } answer;
};

using Answer = SmallFileCase::Answer;

class SmallFileLimits : public ::testing::TestWithParam<SmallFileCase> {};

// Letters repeat every 26 bytes, which does not divide a page: offset 4096 holds 'o', since 4096 %
// 26 is 14, while offset 0 holds 'a'. Pages swapped or read twice would therefore show in the
// comparison.
QByteArray pattern(qsizetype length)
{
    // The bytes start out undefined; the loop sets every one of them.
    QByteArray bytes(length, Qt::Uninitialized);
    for (qsizetype at = 0; at < length; ++at)
        bytes[at] = char('a' + at % 26);
    return bytes;
}

TEST_P(SmallFileLimits, ReadsWholeOrSaysWhy)
{
    const SmallFileCase &row = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("value"));
    {
        // The block closes the file, and so flushes it, before anything reads it. It is written
        // for every row, since the link and the path beneath a file need it to exist.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pattern(row.length));
    }
    QString path = target;
    switch (row.place) {
    case Place::file:
        break;
    case Place::absent:
        path = folder.filePath(QStringLiteral("missing"));
        break;
    case Place::underAbsentFolder:
        // The system reports a missing parent as ENOENT and a plain file used as a folder, as in
        // the next case, as ENOTDIR; both have to come out as absent.
        path = folder.filePath(QStringLiteral("gone/stat"));
        break;
    case Place::underFile:
        path = target + QStringLiteral("/stat");
        break;
    case Place::link:
        path = folder.filePath(QStringLiteral("link"));
        // The target is a readable file within the limit, so the refusal can only come from the
        // link itself.
        ASSERT_TRUE(QFile::link(target, path));
        break;
    case Place::folder:
        path = folder.path();
        break;
    case Place::fifo:
        path = folder.filePath(QStringLiteral("fifo"));
        // Nobody opens the writing end, so an ordinary blocking open for reading would hang the
        // test here.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Place::kernelUnreadable:
        // There and openable, but the kernel refuses to read its first page, root or not.
        path = QStringLiteral("/proc/self/mem");
        break;
    }

    // The result has two layers: the outer one holds an error or a success, and a success holds
    // the bytes or nothing when the file is absent.
    const kit::SmallFileRead read = kit::readSmallFile(path, row.limit);
    switch (row.answer) {
    case Answer::bytes:
        ASSERT_TRUE(read.has_value());
        // An empty file has to pass here too: it gives zero bytes, which is not the same as
        // absent.
        ASSERT_TRUE(read->has_value());
        EXPECT_EQ(**read, pattern(row.length));
        EXPECT_EQ(kit::smallFileBytes(path, row.limit), pattern(row.length));
        break;
    case Answer::absent:
        ASSERT_TRUE(read.has_value());
        // Absence is a success without bytes, so callers can tell it from a file that is there but
        // could not be read.
        EXPECT_FALSE(read->has_value());
        break;
    case Answer::unreadable:
    case Answer::tooLarge:
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error(), row.answer == Answer::tooLarge ? SmallFileError::tooLarge : SmallFileError::unreadable);
        // Each failure reads as "no value" for the probes that want one.
        EXPECT_EQ(kit::smallFileBytes(path, row.limit), std::nullopt);
        break;
    }
}

// The limit is tried on both sides at three sizes: 64 and 65, 4096 and 4097, 300000 and 300001
// bytes. The row with 5000 bytes under a limit of 64 << 20, or 67108864, makes sure that the
// length returned follows the file and not the limit.
INSTANTIATE_TEST_SUITE_P(Cases, SmallFileLimits,
                         ::testing::Values(SmallFileCase{"empty", Place::file, 0, 64, Answer::bytes},
                                           SmallFileCase{"short", Place::file, 6, 64, Answer::bytes},
                                           SmallFileCase{"exactlyTheLimit", Place::file, 64, 64, Answer::bytes},
                                           SmallFileCase{"oneByteOverIsNeverCut", Place::file, 65, 64, Answer::tooLarge},
                                           SmallFileCase{"pageExactly", Place::file, 4096, 4096, Answer::bytes},
                                           SmallFileCase{"pageAndOneOver", Place::file, 4097, 4096, Answer::tooLarge},
                                           SmallFileCase{"largeWithinLimit", Place::file, 300000, 300000, Answer::bytes},
                                           SmallFileCase{"largeOneOver", Place::file, 300001, 300000, Answer::tooLarge},
                                           SmallFileCase{"largeFarUnderLimit", Place::file, 5000, 64 << 20, Answer::bytes},
                                           SmallFileCase{"absent", Place::absent, 6, 64, Answer::absent},
                                           SmallFileCase{"folderGone", Place::underAbsentFolder, 6, 64, Answer::absent},
                                           SmallFileCase{"fileInPlaceOfFolder", Place::underFile, 6, 64, Answer::absent},
                                           SmallFileCase{"linkIsNotFollowed", Place::link, 6, 64, Answer::unreadable},
                                           SmallFileCase{"folder", Place::folder, 6, 64, Answer::unreadable},
                                           SmallFileCase{"fifoNeverBlocks", Place::fifo, 6, 64, Answer::unreadable},
                                           SmallFileCase{"presentButUnreadable", Place::kernelUnreadable, 0, 64, Answer::unreadable}),
                         testenv::caseName);

TEST(SmallFile, IntegerIsTheFilesOneNumber)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Returns the path for direct use in the calls below. The QFile is destroyed on return, which
    // flushes and closes it before the number is read.
    const auto write = [&folder](const char *name, QByteArray bytes) {
        QFile file(folder.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The newline at the end is no part of the number and does not spoil it.
    EXPECT_EQ(kit::smallFileInteger(write("plain", "62500\n")), 62500);
    EXPECT_EQ(kit::smallFileInteger(write("negative", "-12\n")), -12);
    EXPECT_EQ(kit::smallFileInteger(write("word", "Battery\n")), std::nullopt);
    // An empty file can be read without error but holds no number. It gives the same nullopt as a
    // word or a missing file, so a caller cannot tell these apart.
    EXPECT_EQ(kit::smallFileInteger(write("empty", "")), std::nullopt);
    EXPECT_EQ(kit::smallFileInteger(write("long", QByteArray(65, '1'))), std::nullopt) << "over the cap, not a cut number";
    EXPECT_EQ(kit::smallFileInteger(folder.filePath(QStringLiteral("missing"))), std::nullopt);
}

} // namespace
