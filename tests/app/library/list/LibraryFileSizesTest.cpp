/*
 * Tests the cache that tells how large a copied file is without making the caller wait for the
 * disk. The first question about a path gives no answer and hands the reading to a worker; the
 * sizeKnown signal reports that the worker is done, and the next question is answered from memory.
 * The tests count or wait for that signal to tell whether the disk was asked at all.
 */
#include "app/library/list/LibraryFileSizes.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using app::LibraryFileSizes;
using vavi::VaviItem;
using vavi::VaviKind;
using namespace Qt::StringLiterals;

namespace {

// The kind can be changed while the paths stay, so a test can offer a copy that has a path but
// isn't a file copy.
VaviItem filesCopy(QStringList paths, VaviKind kind = VaviKind::file)
{
    return VaviItem::make({.id = QUuid::createUuid(), .kind = kind, .filePaths = std::move(paths)});
}

// A failed ASSERT leaves only this helper, not the test that called it. The file is closed when
// `file` goes out of scope, so its bytes are written by the time the helper returns.
void write(const QString &path, qsizetype bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
}

// Asks once, waits for the worker's answer and asks again.
std::optional<qint64> measured(LibraryFileSizes &sizes, const VaviItem &item)
{
    // The spy listens before the first question, so that the answer can't slip past it.
    QSignalSpy known(&sizes, &LibraryFileSizes::sizeKnown);
    EXPECT_EQ(sizes.size(item), std::nullopt) << "the first answer never waits for the disk";
    EXPECT_TRUE(known.wait(10000));
    return sizes.size(item);
}

class LibraryFileSizesTest : public ::testing::Test {
protected:
    QString folder = testenv::freshFolder(u"file-sizes"_s);
    LibraryFileSizes sizes;
};

TEST_F(LibraryFileSizesTest, CopiesWithoutOneFileAskNothing)
{
    write(folder + u"/a"_s, 3);
    write(folder + u"/b"_s, 4);
    QSignalSpy known(&sizes, &LibraryFileSizes::sizeKnown);
    // Three copies that have no single file to measure: one with two paths, one with a path but of
    // the text kind, and a file copy without paths.
    for (const VaviItem &item : {filesCopy({folder + u"/a"_s, folder + u"/b"_s}),
                                 filesCopy({folder + u"/a"_s}, VaviKind::text),
                                 VaviItem::make({.id = QUuid::createUuid(), .kind = VaviKind::file})}) {
        EXPECT_EQ(sizes.size(item), std::nullopt);
    }
    // Nothing was handed to the worker, so nothing comes back.
    EXPECT_FALSE(known.wait(100));
}

TEST_F(LibraryFileSizesTest, ASizeIsReadOnceAndKeptAfterTheFileGoes)
{
    // A newline in a path is a path like any other.
    const QString path = folder + u"/two\nlines.txt"_s;
    write(path, 1234);
    const VaviItem copy = filesCopy({path});
    EXPECT_EQ(measured(sizes, copy), 1234);
    // With the file gone, 1234 can only come from memory.
    ASSERT_TRUE(QFile::remove(path));
    QSignalSpy known(&sizes, &LibraryFileSizes::sizeKnown);
    EXPECT_EQ(sizes.size(copy), 1234);
    // Another copy of the same file shares the entry.
    EXPECT_EQ(sizes.size(filesCopy({path})), 1234);
    // Neither question after the removal may have brought another answer from the worker.
    EXPECT_EQ(known.count(), 0);
}

TEST_F(LibraryFileSizesTest, FoldersAndMissingPathsAreRememberedAsNone)
{
    ASSERT_TRUE(QDir(folder).mkdir(u"inner"_s));
    // A folder exists but is not a file, and the other path doesn't exist at all; both must end as
    // an answer of none.
    for (const QString &path : QStringList{folder + u"/inner"_s, folder + u"/missing"_s}) {
        const VaviItem copy = filesCopy({path});
        EXPECT_EQ(measured(sizes, copy), std::nullopt) << qPrintable(path);
        // Remembered: asking again hands nothing more to the worker.
        QSignalSpy known(&sizes, &LibraryFileSizes::sizeKnown);
        // The missing path now holds a file of 10 bytes. An answer that is still none shows that
        // the earlier one was kept and the disk not read again.
        if (path.endsWith(u"missing"_s))
            write(path, 10);
        EXPECT_EQ(sizes.size(copy), std::nullopt);
        EXPECT_FALSE(known.wait(100));
    }
}

TEST_F(LibraryFileSizesTest, GoingAwayWithAReadPendingIsSafe)
{
    write(folder + u"/late"_s, 5);
    auto early = std::make_unique<LibraryFileSizes>();
    EXPECT_EQ(early->size(filesCopy({folder + u"/late"_s})), std::nullopt);
    // The object goes away right after its read was handed over. The events are then run so that
    // anything the worker sent back is dealt with while the test still watches.
    early.reset();
    QCoreApplication::processEvents();
}

} // namespace
