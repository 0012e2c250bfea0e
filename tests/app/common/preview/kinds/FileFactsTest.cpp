/*
 * Checks a list model that turns the file paths of a copy into rows of name, folder and
 * description. Name and folder come from the path text at once, while the description needs the
 * file's attributes, which a look fetches away from the UI thread and delivers through the event
 * loop. Static helpers for the texts are tested directly, then the model is run against a real
 * file tree, and last with injected looks that count, answer at once or hang. An empty description
 * means that the look has not answered yet, and the waiting helper relies on this.
 */
#include "app/common/preview/kinds/FileFacts.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;
using app::FileFacts;
using Attributes = FileFacts::Attributes;

namespace {

vavi::VaviItem filesCopy(const QStringList &paths)
{
    vavi::VaviItem item;
    item.id = QUuid(u"{5B0C1A2E-7D3F-4E61-9A8B-2C4D6E8F0A13}"_s);
    item.kind = vavi::VaviKind::file;
    item.filePaths = paths;
    return item;
}

QString roleOf(const FileFacts &facts, int row, FileFacts::Role role)
{
    return facts.data(facts.index(row), role).toString();
}

// Spins the event loop for up to 10 s so that answers can arrive, and returns false on timeout. A
// model without rows passes at once, since the loop finds nothing empty.
bool waitForDescriptions(const FileFacts &facts)
{
    return QTest::qWaitFor(
        [&] {
            for (int row = 0; row < facts.rowCount(); ++row) {
                if (roleOf(facts, row, FileFacts::DescriptionRole).isEmpty())
                    return false;
            }
            return true;
        },
        10000);
}

struct PathCase {
    const char *name;
    QString path;
    QString shownName;
    QString folder;
};

class FileFactsPathTest : public ::testing::TestWithParam<PathCase> {};

// The home folder is a fixed text, so the results do not depend on the account running the tests.
// For /home/al/Documents/report.txt, dropping the name leaves /home/al/Documents, and its leading
// home becomes ~. For /home/al/ the folder is /home, which lies outside home and stays as it is.
TEST_P(FileFactsPathTest, NameAndFolderComeFromThePath)
{
    const QString home = u"/home/al"_s;
    EXPECT_EQ(FileFacts::name(GetParam().path), GetParam().shownName);
    EXPECT_EQ(FileFacts::folder(GetParam().path, home), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileFactsPathTest,
    ::testing::Values(PathCase{"plain", u"/srv/data/report.txt"_s, u"report.txt"_s, u"/srv/data"_s},
                      PathCase{"trailingSlash", u"/srv/data/Docs/"_s, u"Docs"_s, u"/srv/data"_s},
                      PathCase{"root", u"/"_s, u"/"_s, u"/"_s},
                      PathCase{"atRoot", u"/etc"_s, u"etc"_s, u"/"_s},
                      PathCase{"inHome", u"/home/al/Documents/report.txt"_s, u"report.txt"_s, u"~/Documents"_s},
                      PathCase{"homeItself", u"/home/al/notes"_s, u"notes"_s, u"~"_s},
                      PathCase{"homeFolderCopied", u"/home/al/"_s, u"al"_s, u"/home"_s},
                      // Only a whole leading folder is home: alice is not inside al.
                      PathCase{"homeAsPrefixOfAnother", u"/home/alice/a.txt"_s, u"a.txt"_s, u"/home/alice"_s},
                      PathCase{"homeInTheMiddle", u"/mnt/home/al/a.txt"_s, u"a.txt"_s, u"/mnt/home/al"_s},
                      PathCase{"relative", u"a.txt"_s, u"a.txt"_s, u""_s}), testenv::caseName);

// Both "/" and an empty home are prefixes of an absolute path, so a plain prefix test would put ~
// where it does not belong. A slash at the end of home makes no difference: /home/al/ still
// shortens /home/al/x to ~/x.
TEST(FileFactsTest, AHomeOfTheRootOrNothingReplacesNothing)
{
    EXPECT_EQ(FileFacts::folder(u"/usr/bin/env"_s, u"/"_s), u"/usr/bin"_s);
    EXPECT_EQ(FileFacts::folder(u"/usr/bin/env"_s, QString()), u"/usr/bin"_s);
    EXPECT_EQ(FileFacts::folder(u"/home/al/x/y"_s, u"/home/al/"_s), u"~/x"_s);
}

// Line breaks, tabs, other control characters and the direction override become one space apiece,
// so the rest of the text keeps its place.
TEST(FileFactsTest, TextsKeepToOnePlainLine)
{
    EXPECT_EQ(FileFacts::oneLine(u"two\nlines\tand\rmore"_s), u"two lines and more"_s);
    EXPECT_EQ(FileFacts::oneLine(u"a\u2028b\u0085c\u007Fd"_s), u"a b c d"_s);
    // A right-to-left override cannot make a name read as another.
    EXPECT_EQ(FileFacts::oneLine(u"invoice\u202Etxt.exe"_s), u"invoice txt.exe"_s);
    // The literal carries its length, so the null is a character inside the string and does not
    // end it.
    EXPECT_EQ(FileFacts::oneLine(QString(u"a\0b"_s)), u"a b"_s);

    // An emoji takes two UTF-16 units, so 2000 of them make 4000 units and a cut at an arbitrary
    // unit could land inside a pair.
    const QString emoji = u"😀"_s;
    QString longName;
    for (int i = 0; i < 2000; ++i)
        longName += emoji;
    const QString shown = FileFacts::oneLine(longName);
    // The bound leaves two units above shownUnits, and the ellipsis takes one of them.
    EXPECT_LE(shown.size(), FileFacts::shownUnits + 2);
    EXPECT_TRUE(shown.contains(u"…"_s));
    EXPECT_TRUE(shown.isValidUtf16()); // no surrogate cut in half
}

// Units step by 1000, not 1024: 234,000 bytes is 234 kB. Decimals appear as needed, as 2.4 MB and
// 3.25 GB show, and a negative size reads as zero.
TEST(FileFactsTest, SizesAreWrittenInDecimalUnits)
{
    EXPECT_EQ(FileFacts::sizeText(0), u"0 bytes"_s);
    EXPECT_EQ(FileFacts::sizeText(999), u"999 bytes"_s);
    EXPECT_EQ(FileFacts::sizeText(234'000), u"234 kB"_s);
    EXPECT_EQ(FileFacts::sizeText(2'400'000), u"2.4 MB"_s);
    EXPECT_EQ(FileFacts::sizeText(3'250'000'000), u"3.25 GB"_s);
    EXPECT_EQ(FileFacts::sizeText(-5), u"0 bytes"_s);
}

// A tree made for each test: the file kinds a copy may name.
class FileFactsTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = testenv::freshFolder(u"filefacts"_s);
        // A folder whose name looks like a file with an extension: the attributes must decide the
        // kind, not the name.
        ASSERT_TRUE(QDir(root).mkpath(u"Folder.app"_s));
        ASSERT_TRUE(QDir(root).mkpath(u"plainfolder"_s));
        write(u"notes"_s, 7);
        write(u"data.xyz12"_s, 12);
        write(u"Manual.pdf"_s, 0);
        // Sparse: the size is there without writing it.
        ASSERT_TRUE(QFile::resize(root + u"/Manual.pdf"_s, 2'400'000));
        // A symbolic link's own size is the byte length of its target path. The link case expects
        // exactly that, so following the link would fail the test.
        ASSERT_EQ(::symlink(QFile::encodeName(root + u"/plainfolder"_s).constData(),
                            QFile::encodeName(root + u"/link"_s).constData()),
                  0);
        // Opening a pipe to read can block until a writer comes, so a description that opened the
        // file could hang here. Its attributes can be read without opening it.
        ASSERT_EQ(::mkfifo(QFile::encodeName(root + u"/pipe"_s).constData(), 0600), 0);
    }

    // Returns void because ASSERT_TRUE leaves the function with a bare return. The file is closed
    // when it goes out of scope, so the bytes are on disk before SetUp resizes it.
    void write(const QString &name, int bytes)
    {
        QFile file(root + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }

    QString root;
};

TEST_F(FileFactsTreeTest, EachRowIsDescribedFromTheFilesOwnAttributes)
{
    // The wording for the PDF kind is taken from a not-found description, cut at its first
    // separator. The expected row then holds whatever follows the leading PDF, which is checked at
    // the end.
    const QString pdf = FileFacts::description(root + u"/gone.pdf"_s, std::nullopt).section(u" · "_s, 0, 0);
    struct Case {
        QString path;
        QString description;
    };
    // The slash at the end of deleted/ is enough to call a missing path a folder. A path with a
    // null or a lone surrogate in it must come out as not found rather than upset the model.
    const std::vector<Case> cases{
        {root + u"/plainfolder"_s, u"Folder"_s},
        {root + u"/Folder.app"_s, u"Folder"_s},
        {root + u"/deleted/"_s, u"Folder · not found"_s},
        {root + u"/data.xyz12"_s, u"XYZ12 file · 12 bytes"_s},
        {root + u"/notes"_s, u"File · 7 bytes"_s},
        {root + u"/Manual.pdf"_s, pdf + u" · 2.4 MB"_s},
        {root + u"/a.txt"_s, FileFacts::description(u"a.txt"_s, std::nullopt)},
        // The link's own attributes: not a folder.
        {root + u"/link"_s, u"File · "_s + FileFacts::sizeText(QFile::encodeName(root + u"/plainfolder"_s).size())},
        {root + u"/pipe"_s, u"File · 0 bytes"_s},
        {u"/dev/zero"_s, u"File · 0 bytes"_s},
        {u"/no/such\0/etc"_s, u"File · not found"_s},
        {root + u"/bad"_s + QChar(0xD800) + u"name"_s, u"File · not found"_s},
    };
    QStringList paths;
    for (const Case &c : cases)
        paths.append(c.path);
    // Rows past the sixth are not shown, so the cases go six at a time.
    for (qsizetype start = 0; start < paths.size(); start += FileFacts::shownRows) {
        const QStringList some = paths.mid(start, FileFacts::shownRows);
        FileFacts facts(filesCopy(some), u"/home/nobody"_s);
        // Checks the model's signals and indexes while the rows fill in, and aborts the test on a
        // breach.
        QAbstractItemModelTester tester(&facts, QAbstractItemModelTester::FailureReportingMode::Fatal);
        ASSERT_TRUE(waitForDescriptions(facts));
        for (int row = 0; row < some.size(); ++row) {
            SCOPED_TRACE(some[row].toStdString());
            // start + row leads back to the full list: in the second round start is 6, so row 1 is
            // case 7, the link.
            EXPECT_EQ(roleOf(facts, row, FileFacts::DescriptionRole), cases[start + row].description);
        }
    }
    EXPECT_TRUE(pdf.startsWith(u"PDF"_s));
    EXPECT_TRUE(FileFacts::description(u"a.txt"_s, std::nullopt).endsWith(u" · not found"_s));
}

// Covers none, exactly six and one more than six, where the count of the rest first appears. With
// 20 paths, 6 are shown and 14 counted.
TEST(FileFactsTest, AtMostSixRowsAndACountOfTheRest)
{
    struct Case {
        int paths;
        int rows;
        QString more;
    };
    for (const Case &c : {Case{0, 0, QString()}, Case{6, 6, QString()}, Case{7, 6, u"and 1 more"_s},
                          Case{20, 6, u"and 14 more"_s}, Case{10000, 6, u"and 9994 more"_s}}) {
        SCOPED_TRACE(c.paths);
        QStringList paths;
        for (int i = 0; i < c.paths; ++i)
            paths.append(u"/nowhere/file"_s + QString::number(i));
        // Atomic because the looks run on another thread while the test reads the count.
        std::atomic<int> looks = 0;
        FileFacts facts(filesCopy(paths), QString(), [&looks](const QString &) -> std::optional<Attributes> {
            ++looks;
            return std::nullopt;
        });
        EXPECT_EQ(facts.rowCount(), c.rows);
        EXPECT_EQ(facts.hiddenCount(), c.paths - c.rows);
        EXPECT_EQ(facts.moreText(), c.more);
        ASSERT_TRUE(waitForDescriptions(facts));
        // A path that is not shown is not looked at, so a copy of 10000 files costs six looks.
        EXPECT_EQ(looks, c.rows);
    }
}

TEST(FileFactsTest, ADuplicatePathHasARowOfItsOwn)
{
    FileFacts facts(filesCopy({u"/a/x"_s, u"/a/x"_s}), QString(),
                    [](const QString &) { return std::optional<Attributes>(Attributes{.size = 3}); });
    // Rows must not be merged or found by path alone, or the second of two equal paths would be
    // lost or stay without a description.
    ASSERT_EQ(facts.rowCount(), 2);
    ASSERT_TRUE(waitForDescriptions(facts));
    EXPECT_EQ(roleOf(facts, 1, FileFacts::DescriptionRole), u"File · 3 bytes"_s);
}

TEST(FileFactsTest, ANameWithALineBreakShowsOnOneLine)
{
    FileFacts facts(filesCopy({u"/home/al/two\nlines.txt"_s}), u"/home/al"_s,
                    [](const QString &) { return std::nullopt; });
    EXPECT_EQ(roleOf(facts, 0, FileFacts::NameRole), u"two lines.txt"_s);
    EXPECT_EQ(roleOf(facts, 0, FileFacts::FolderRole), u"~"_s);
    // The raw path keeps its line break, since a cleaned one would name a different file. Just the
    // name and folder are made for display.
    EXPECT_EQ(roleOf(facts, 0, FileFacts::PathRole), u"/home/al/two\nlines.txt"_s);
}

// A look that hangs, as one on a dead network mount does, until the test lets it go.
struct Gate {
    std::mutex lock;
    std::condition_variable opened;
    // Guarded by lock. The flag remembers a release that comes before the wait starts, when the
    // notification alone would be lost.
    bool open = false;

    void release()
    {
        const std::lock_guard guard(lock);
        open = true;
        opened.notify_all();
    }
};

TEST(FileFactsTest, AHangingLookLeavesTheUIRunningAndTheRowFillsInLater)
{
    // Shared, because the look may still be using the gate on its own thread; the copy held by the
    // look keeps the gate alive.
    auto gate = std::make_shared<Gate>();
    auto facts = std::make_unique<FileFacts>(filesCopy({u"/mnt/share/a.txt"_s}), QString(),
                                             [gate](const QString &) -> std::optional<Attributes> {
                                                 std::unique_lock held(gate->lock);
                                                 // Waiting gives up the lock, so release() can take
                                                 // it, and the condition is tested again after a
                                                 // wake-up without cause.
                                                 gate->opened.wait(held, [&] { return gate->open; });
                                                 return Attributes{.size = 5};
                                             });
    EXPECT_EQ(roleOf(*facts, 0, FileFacts::NameRole), u"a.txt"_s);
    EXPECT_EQ(roleOf(*facts, 0, FileFacts::FolderRole), u"/mnt/share"_s);
    // Name and folder are ready at once because they need no look. The description stays empty
    // until the look answers.
    EXPECT_EQ(roleOf(*facts, 0, FileFacts::DescriptionRole), QString());

    // The event loop keeps turning while the look hangs.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    // Five ticks of 10 ms can come through only if the event loop is not blocked by the look. The
    // description is read again afterwards to show that the look was still held.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 5; }, 10000));
    EXPECT_EQ(roleOf(*facts, 0, FileFacts::DescriptionRole), QString());

    // Watching starts before the gate opens, so the change cannot slip past unseen.
    QSignalSpy filled(facts.get(), &FileFacts::dataChanged);
    gate->release();
    ASSERT_TRUE(filled.wait(10000));
    EXPECT_TRUE(roleOf(*facts, 0, FileFacts::DescriptionRole).endsWith(u" · 5 bytes"_s));
}

TEST(FileFactsTest, RowsDroppedWhileALookHangsAreNeitherWaitedForNorAnswered)
{
    auto gate = std::make_shared<Gate>();
    QElapsedTimer clock;
    clock.start();
    {
        // The inner scope destroys the model while its look is still held at the gate.
        FileFacts facts(filesCopy({u"/mnt/share/a.txt"_s}), QString(), [gate](const QString &) {
            std::unique_lock held(gate->lock);
            gate->opened.wait(held, [&] { return gate->open; });
            return std::optional<Attributes>();
        });
    }
    // The gate opens only after this line, so a destructor that waited for the look would hang
    // rather than just be slow.
    EXPECT_LT(clock.elapsed(), 1000);
    // Lets the held look finish; without this its thread would stay blocked after the test.
    gate->release();
    // Turns the event loop so that a late answer has the chance to be delivered to the model that
    // is gone.
    QTest::qWait(100); // the answer finds the box closed
}

} // namespace
