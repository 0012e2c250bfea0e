/*
 * Keeps one value in a JSON file that several programs share: an envelope of revision and value,
 * read when the object is made, changed by update under a lock file and then announced. Several
 * Counter objects on one folder play the separate programs. The fake notification centre holds
 * announcements back until deliverPending, so a test decides when the others hear of a write.
 * Other tests put damaged files, links, held locks and racing writers in the way and check that
 * value, file and announcements stay consistent.
 */
#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/common/SharedDocuments.h"
#include "platform/fake/FakeNotificationCenter.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Counter = kit::SharedDocument<qint64>;

// Records the pairs of old and new value that a counter reports. The callback points back to this
// object, so it must stay in place while the counter can still report.
struct Changes {
    QList<std::pair<qint64, qint64>> seen;
    void watch(Counter &counter)
    {
        counter.setOnChange([this](const qint64 &before, const qint64 &after) { seen.append({before, after}); });
    }
};

class SharedDocumentTest : public SharedFolderTest {
protected:
    QString counterPath() const { return sharedFolder() + u"/counter.json"_s; }
    // Shared by the documents of a test, which is how one object hears another's writes.
    platform::FakeNotificationCenter m_center;
};

} // namespace

TEST_F(SharedDocumentTest, FilesLieSideBySideAndTheKeyCarriesTheNamespace)
{
    Counter plain(folder(), u"clipboard-pins"_s, 0, m_center, m_clock);
    EXPECT_EQ(plain.url(), sharedFolder() + u"/clipboard-pins.json"_s);
    // The lock is a file of its own, so replacing the document does not replace what writers lock.
    EXPECT_EQ(plain.lockURL(), sharedFolder() + u"/.clipboard-pins.lock"_s);
    EXPECT_EQ(folder().documentKey(u"clipboard-pins"_s), u"clipboard-pins"_s);
    EXPECT_EQ(testenv::fileMode(sharedFolder()), 0700);

    Counter spaced(folder(u"test-abc"_s), u"clipboard-pins"_s, 0, m_center, m_clock);
    EXPECT_EQ(spaced.url(), sharedFolder() + u"/test-abc/clipboard-pins.json"_s);
    // The namespace is a subfolder in the path and a prefix in the key, so equal names in two
    // namespaces do not meet.
    EXPECT_EQ(folder(u"test-abc"_s).documentKey(u"clipboard-pins"_s), u"test-abc/clipboard-pins"_s);
}

TEST_F(SharedDocumentTest, NoFileMeansFallbackAndTheFirstUpdateWritesRevisionOne)
{
    Counter counter(folder(), u"counter"_s, 7, m_center, m_clock);
    EXPECT_EQ(counter.value(), 7);
    // Revision 0 means that no file has been read or written yet.
    EXPECT_EQ(counter.revision(), 0);
    EXPECT_FALSE(QFileInfo::exists(counterPath()));

    // The change does nothing, but with no file present the fallback itself is written. Once a
    // file exists, such an update writes nothing.
    counter.update([](qint64 &) {});
    EXPECT_EQ(readAll(counterPath()), R"({"revision":1,"value":7})");
    EXPECT_EQ(counter.revision(), 1);
    EXPECT_EQ(testenv::fileMode(counterPath()), 0600);
    EXPECT_EQ(testenv::fileMode(counter.lockURL()), 0600);
    ASSERT_EQ(m_center.posted().size(), 1);
    // The announcement carries the key and no value; listeners fetch the value from the file.
    EXPECT_EQ(m_center.posted().front(),
              (platform::FakeNotificationCenter::Posted{u"app.orlanthe.shared.changed"_s, u"counter"_s}));
}

TEST_F(SharedDocumentTest, UnchangedUpdateWritesNothingButCatchesUp)
{
    Counter writer(folder(), u"counter"_s, 0, m_center, m_clock);
    writer.update([](qint64 &value) { value = 5; });
    // Made between the two writes, so it holds 5 at revision 1 while the file moves on to 6 at
    // revision 2.
    Counter behind(folder(), u"counter"_s, 0, m_center, m_clock);
    writer.update([](qint64 &value) { value = 6; });
    m_center.clearPosted();

    Changes changes;
    changes.watch(behind);
    const QByteArray before = readAll(counterPath());
    // The update reads the file before it applies the change. It therefore takes over 6 and
    // reports 5 to 6, and as the change then alters nothing, it neither writes nor announces.
    behind.update([](qint64 &) {});
    EXPECT_EQ(readAll(counterPath()), before);
    EXPECT_TRUE(m_center.posted().isEmpty());
    EXPECT_EQ(behind.value(), 6);
    EXPECT_EQ(behind.revision(), 2);
    EXPECT_EQ(changes.seen, (QList<std::pair<qint64, qint64>>{{5, 6}}));
}

TEST_F(SharedDocumentTest, ASecondObjectHearsTheWriteAndTheWriterIgnoresItsOwn)
{
    Counter writer(folder(), u"counter"_s, 0, m_center, m_clock);
    Counter reader(folder(), u"counter"_s, 0, m_center, m_clock);
    Changes writerChanges;
    Changes readerChanges;
    writerChanges.watch(writer);
    readerChanges.watch(reader);
    QSignalSpy published(&reader, &kit::SharedDocumentBase::valueChanged);

    writer.update([](qint64 &value) { value += 3; });
    // The writer reports its own change during update, while the reader stays at 0 until the
    // announcement is delivered.
    EXPECT_EQ(writerChanges.seen, (QList<std::pair<qint64, qint64>>{{0, 3}}));
    EXPECT_EQ(reader.value(), 0);
    m_center.deliverPending();
    EXPECT_EQ(reader.value(), 3);
    EXPECT_EQ(reader.revision(), 1);
    EXPECT_EQ(readerChanges.seen, (QList<std::pair<qint64, qint64>>{{0, 3}}));
    // The announcement reached the writer as well, but the file is no newer than what it holds, so
    // it reports nothing twice.
    EXPECT_EQ(writerChanges.seen.size(), 1);
    EXPECT_EQ(published.count(), 1);

    // An announcement without a newer file changes nothing.
    m_center.post(u"app.orlanthe.shared.changed"_s, u"counter"_s);
    m_center.deliverPending();
    EXPECT_EQ(readerChanges.seen.size(), 1);
}

TEST_F(SharedDocumentTest, AnnouncementsForOtherKeysAreIgnored)
{
    Counter reader(folder(), u"counter"_s, 0, m_center, m_clock);
    Changes changes;
    changes.watch(reader);
    // Written past the documents, so nothing is announced. The file is now newer than the reader,
    // and a reload for a wrong key would show up as 9.
    writeAll(counterPath(), R"({"revision":4,"value":9})");

    // Three near misses: the same name in another namespace, a longer name, and no key at all.
    m_center.post(u"app.orlanthe.shared.changed"_s, u"test-x/counter"_s);
    m_center.post(u"app.orlanthe.shared.changed"_s, u"counters"_s);
    m_center.postWithoutObject(u"app.orlanthe.shared.changed"_s);
    m_center.deliverPending();
    EXPECT_TRUE(changes.seen.isEmpty());

    m_center.post(u"app.orlanthe.shared.changed"_s, u"counter"_s);
    m_center.deliverPending();
    EXPECT_EQ(changes.seen, (QList<std::pair<qint64, qint64>>{{0, 9}}));
}

TEST_F(SharedDocumentTest, NamespacesNeitherSeeNorDisturbEachOther)
{
    Counter plain(folder(), u"counter"_s, 0, m_center, m_clock);
    Counter spaced(folder(u"test-a"_s), u"counter"_s, 0, m_center, m_clock);
    Changes plainChanges;
    plainChanges.watch(plain);

    spaced.update([](qint64 &value) { value = 11; });
    m_center.deliverPending();
    EXPECT_EQ(m_center.posted().back().object, u"test-a/counter"_s);
    EXPECT_EQ(plain.value(), 0);
    EXPECT_TRUE(plainChanges.seen.isEmpty());
    // The write in the namespace must not create a file in the folder above it.
    EXPECT_FALSE(QFileInfo::exists(counterPath()));
}

TEST_F(SharedDocumentTest, UndecodableFilesAreMovedAsideAndTheDocumentStartsOver)
{
    struct Case {
        const char *label;
        QByteArray content;
    };
    // Some cases fail as JSON, some lack a member, and some have a member of the wrong type. The
    // brackets are nested deeper than Qt's parser goes, so they must end as a failed read and not
    // as an exhausted stack.
    const Case cases[] = {
        {"empty object", "{}"},
        {"not JSON", "revision: 3"},
        {"no revision", R"({"value":4})"},
        {"no value", R"({"revision":4})"},
        {"value of another type", R"({"revision":4,"value":"four"})"},
        {"fractional revision", R"({"revision":1.5,"value":4})"},
        {"deeply nested", QByteArray(100000, '[')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Run again to give each case an empty folder. The clock stands still, so the file moved
        // aside by the case before would otherwise be counted too.
        SetUp();
        writeAll(counterPath(), c.content);
        Counter counter(folder(), u"counter"_s, 2, m_center, m_clock);
        EXPECT_EQ(counter.value(), 2);
        // The revision is dropped with the file even where it was readable, as in the case with
        // revision 4.
        EXPECT_EQ(counter.revision(), 0);
        EXPECT_FALSE(QFileInfo::exists(counterPath()));
        const QStringList aside = QDir(sharedFolder()).entryList({u"counter (unreadable *).json"_s});
        ASSERT_EQ(aside.size(), 1);
        // Named for the clock's now, in whole seconds since 1970.
        EXPECT_EQ(aside.front(), u"counter (unreadable 1704307200).json"_s);
        EXPECT_EQ(readAll(sharedFolder() + u'/' + aside.front()), c.content);

        // A change that changes nothing still writes the fallback, starting at revision 1.
        counter.update([](qint64 &) {});
        EXPECT_EQ(readAll(counterPath()), R"({"revision":1,"value":2})");
    }
}

TEST_F(SharedDocumentTest, ASecondUnreadableFileNeverOverwritesTheFirst)
{
    // Built from the same clock as the document's own name for the file, so that name and its
    // second form are already taken and the third has to be used.
    const qint64 seconds = static_cast<qint64>(m_clock.now().unixSeconds());
    writeAll(sharedFolder() + u"/counter (unreadable "_s + QString::number(seconds) + u").json"_s, "first");
    writeAll(sharedFolder() + u"/counter (unreadable "_s + QString::number(seconds) + u") 2.json"_s, "second");
    writeAll(counterPath(), "third");
    Counter counter(folder(), u"counter"_s, 0, m_center, m_clock);
    const QStringList third = QDir(sharedFolder()).entryList({u"counter (unreadable *) 3.json"_s});
    ASSERT_EQ(third.size(), 1);
    EXPECT_EQ(readAll(sharedFolder() + u'/' + third.front()), "third");
}

TEST_F(SharedDocumentTest, ExtraTopLevelMembersLastUntilTheNextWrite)
{
    writeAll(counterPath(), R"({"value":3,"note":"x","revision":8})");
    Counter counter(folder(), u"counter"_s, 0, m_center, m_clock);
    EXPECT_EQ(counter.value(), 3);
    EXPECT_EQ(counter.revision(), 8);
    // The members may come in any order when read. Writing encodes just revision and value, so the
    // note is gone and 8 becomes 9.
    counter.update([](qint64 &value) { ++value; });
    EXPECT_EQ(readAll(counterPath()), R"({"revision":9,"value":4})");
}

TEST_F(SharedDocumentTest, ALargestRevisionStartsOverInsteadOfOverflowing)
{
    writeAll(counterPath(), R"({"revision":9223372036854775807,"value":1})");
    Counter counter(folder(), u"counter"_s, 0, m_center, m_clock);
    // One more than the largest 64-bit number would overflow. The revision returns to 1, but the
    // value is kept: 1 becomes 2, not the fallback plus one.
    counter.update([](qint64 &value) { ++value; });
    EXPECT_EQ(readAll(counterPath()), R"({"revision":1,"value":2})");
}

TEST_F(SharedDocumentTest, MigrationWritesTheFirstRevisionWithoutAnnouncing)
{
    int asked = 0;
    // The function runs because there is no file yet; the count shows that it is not asked again
    // once one exists.
    Counter migrated(folder(), u"counter"_s, 0, m_center, m_clock, [&]() -> std::optional<qint64> {
        ++asked;
        return 42;
    });
    EXPECT_EQ(migrated.value(), 42);
    EXPECT_EQ(readAll(counterPath()), R"({"revision":1,"value":42})");
    // The migrated value is written but not announced, unlike a value written by update.
    EXPECT_TRUE(m_center.posted().isEmpty());

    Counter again(folder(), u"counter"_s, 0, m_center, m_clock, [&]() -> std::optional<qint64> {
        ++asked;
        return 43;
    });
    EXPECT_EQ(again.value(), 42);
    EXPECT_EQ(asked, 1);

    SetUp();
    // A migration with nothing to give leaves the fallback in memory and creates no file.
    Counter nothing(folder(), u"counter"_s, 5, m_center, m_clock, [] { return std::optional<qint64>(); });
    EXPECT_EQ(nothing.value(), 5);
    EXPECT_FALSE(QFileInfo::exists(counterPath()));
}

TEST_F(SharedDocumentTest, AssigningTheValuePublishesOnly)
{
    Counter counter(folder(), u"counter"_s, 0, m_center, m_clock);
    Changes changes;
    changes.watch(counter);
    QSignalSpy willChange(&counter, &kit::SharedDocumentBase::valueAboutToChange);
    // Assigning changes memory alone: the signal for bindings is sent, but the change callback,
    // the file and the announcement belong to update and reload.
    counter.setValue(9);
    EXPECT_EQ(counter.value(), 9);
    EXPECT_EQ(willChange.count(), 1);
    EXPECT_TRUE(changes.seen.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(counterPath()));
    EXPECT_TRUE(m_center.posted().isEmpty());
}

TEST_F(SharedDocumentTest, WithoutTheLockNothingIsWritten)
{
    // A folder where the lock file should be cannot be opened as a file (permissions would not
    // stop the tests, which may run as root).
    QDir().mkpath(sharedFolder() + u"/.counter.lock"_s);
    Counter counter(folder(), u"counter"_s, 0, m_center, m_clock);
    // Opening the folder for writing fails with EISDIR, and update returns that error before it
    // touches the value.
    const auto result = counter.update([](qint64 &value) { value = 1; });
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, kit::SharedDocumentError::Kind::lockNotOpened);
    EXPECT_EQ(result.error().code, EISDIR);
    const QString sentence = kit::describe(result.error());
    EXPECT_TRUE(sentence.contains(u".counter.lock"_s)) << sentence.toStdString();
    EXPECT_FALSE(QFileInfo::exists(counterPath()));
    EXPECT_EQ(counter.value(), 0);
    EXPECT_TRUE(m_center.posted().isEmpty());
}

TEST_F(SharedDocumentTest, ALockHeldElsewhereIsWaitedForOnlyABoundedTime)
{
    Counter counter(folder(), u"counter"_s, 0, m_center, m_clock);
    counter.update([](qint64 &value) { value = 1; });
    // Another open of the lock file competes like another process would.
    const int holder = ::open(QFile::encodeName(counter.lockURL()).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // A flock lock belongs to the opened file and not to the process, so this descriptor shuts out
    // the counter in the same test.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    // The lock is held for the whole call, so this returns only because the waiting has a limit.
    const auto refused = counter.update([](qint64 &value) { value = 2; });
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, kit::SharedDocumentError::Kind::lockBusy);
    EXPECT_EQ(kit::describe(refused.error()), u"Another program kept the lock file “"_s + counter.lockURL() + u"” locked"_s);
    EXPECT_EQ(readAll(counterPath()), R"({"revision":1,"value":1})");
    EXPECT_EQ(counter.value(), 1);

    // Released while the writer retries: the write goes through.
    std::thread release([holder] {
        // Must stay well below the time that update waits for the lock, or the second update would
        // be refused like the first.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::flock(holder, LOCK_UN);
    });
    const auto granted = counter.update([](qint64 &value) { value = 3; });
    // Joined before the descriptor is closed, as the thread still uses it to unlock.
    release.join();
    ::close(holder);
    EXPECT_TRUE(granted.has_value());
    // The refused update used up no revision: the file goes from 1 to 2.
    EXPECT_EQ(readAll(counterPath()), R"({"revision":2,"value":3})");
}

TEST_F(SharedDocumentTest, AFileThatCannotBeReadIsNeverOverwritten)
{
    struct Case {
        const char *label;
        // Puts something other than a regular file at the document's path; elsewhere is a good
        // document that a link can point to.
        std::function<void(const QString &path, const QString &elsewhere)> plant;
    };
    const Case cases[] = {
        {"folder", [](const QString &path, const QString &) { QDir().mkpath(path); }},
        {"link to a good document",
         [](const QString &path, const QString &elsewhere) { ASSERT_TRUE(QFile::link(elsewhere, path)); }},
        {"dangling link",
         [](const QString &path, const QString &elsewhere) { ASSERT_TRUE(QFile::link(elsewhere + u"-gone"_s, path)); }},
        {"pipe", [](const QString &path, const QString &) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        const QString elsewhere = m_base + u"/elsewhere.json"_s;
        writeAll(elsewhere, R"({"revision":4,"value":12})");
        Counter reader(folder(), u"counter"_s, 0, m_center, m_clock);
        // Gives the reader a value of its own, 7, before the good file is taken away and replaced.
        reader.update([](qint64 &value) { value = 7; });
        QFile::remove(counterPath());
        c.plant(counterPath(), elsewhere);
        const QFileInfo planted(counterPath());

        // Making the document neither migrates nor starts over; a pipe does not block it.
        bool migrated = false;
        Counter made(folder(), u"counter"_s, 2, m_center, m_clock, [&migrated] {
            migrated = true;
            return std::optional<qint64>(5);
        });
        EXPECT_FALSE(migrated);
        // The value is the fallback 2. It would be 12 if the link had been followed and 5 if the
        // migration had run.
        EXPECT_EQ(made.value(), 2);

        // A reload keeps the value it had.
        m_center.post(u"app.orlanthe.shared.changed"_s, u"counter"_s);
        m_center.deliverPending();
        EXPECT_EQ(reader.value(), 7);

        m_center.clearPosted();
        const auto result = made.update([](qint64 &value) { ++value; });
        // Replacing the path would destroy something that was never read, so update has to fail
        // even though it holds a usable value.
        EXPECT_FALSE(result.has_value());
        EXPECT_TRUE(m_center.posted().isEmpty());
        const QFileInfo after(counterPath());
        EXPECT_EQ(after.isSymLink(), planted.isSymLink());
        EXPECT_EQ(after.isDir(), planted.isDir());
        EXPECT_EQ(readAll(elsewhere), R"({"revision":4,"value":12})");
        // Moving aside is meant for files that were read and could not be decoded, not for these.
        EXPECT_TRUE(QDir(sharedFolder()).entryList({u"counter (unreadable *"_s}).isEmpty());
    }
}

TEST_F(SharedDocumentTest, MovingAsideTakesOnlyTheFileThatWasRead)
{
    writeAll(counterPath(), "damaged");
    // The failure carries the identity of the file that was read, which the move below needs.
    const auto read = kit::SharedDocuments::readEnvelope(counterPath());
    ASSERT_FALSE(read.has_value());
    ASSERT_EQ(read.error().reason, kit::SharedDocuments::ReadFailure::Reason::undecodable);
    // A writer replaces the file between the read and the move.
    ASSERT_TRUE(kit::SharedDocuments::writeEnvelope(counterPath(), 1, 5).has_value());

    // The path now leads to another file than the identity says, so nothing is moved. Going by the
    // path alone would take away the good document.
    EXPECT_FALSE(kit::SharedDocuments::quarantine(counterPath(), u"counter"_s, m_clock.now(), read.error().identity));
    EXPECT_EQ(readAll(counterPath()), R"({"revision":1,"value":5})");
    EXPECT_TRUE(QDir(sharedFolder()).entryList({u"counter (unreadable *"_s}).isEmpty());
}

TEST_F(SharedDocumentTest, AReaderRacingAWriterNeverQuarantinesTheNewDocument)
{
    Counter reader(folder(), u"counter"_s, 0, m_center, m_clock);
    // The overlap of the two threads differs from run to run, so many rounds are needed to meet
    // the moment between reading and moving.
    for (int round = 0; round < 200; ++round) {
        writeAll(counterPath(), "damaged");
        std::thread writer([this, round] {
            // Takes the same lock file as the counter's own updates, as a writer in another
            // program would.
            const kit::SharedDocumentLock lock(sharedFolder() + u"/.counter.lock"_s);
            ASSERT_TRUE(lock.isHeld());
            ASSERT_TRUE(kit::SharedDocuments::writeEnvelope(counterPath(), round + 1, round).has_value());
        });
        reader.reload();
        writer.join();
        // Whichever thread was faster, the writer's document must be in place. Round 0 leaves
        // revision 1 with value 0.
        ASSERT_EQ(readAll(counterPath()),
                  QByteArray(R"({"revision":)" + QByteArray::number(round + 1) + R"(,"value":)"
                             + QByteArray::number(round) + "}"))
            << "round " << round;
    }
}

TEST_F(SharedDocumentTest, AFailedWriteLeavesObjectAndFileAsTheyWere)
{
    // A number that is not finite cannot be encoded, so nothing is written.
    kit::SharedDocument<double> document(folder(), u"counter"_s, 0, m_center, m_clock);
    document.update([](double &value) { value = 1; });
    int changes = 0;
    document.setOnChange([&changes](const double &, const double &) { ++changes; });
    m_center.clearPosted();
    // The callback succeeds and the encoding fails after it, so the new value must not reach the
    // object before the file has been written.
    document.update([](double &value) { value = std::nan(""); });
    EXPECT_EQ(document.value(), 1);
    EXPECT_EQ(document.revision(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(m_center.posted().isEmpty());
    EXPECT_EQ(readAll(counterPath()), R"({"revision":1,"value":1})");
}

// A writer killed between its temporary and the rename leaves the temporary behind. The next
// write of that document, under its lock, removes it however young it is; temporaries of other
// documents in the folder belong to writers of those, which this lock does not keep out.
TEST_F(SharedDocumentTest, TheNextWriteRemovesWhatKilledWritersOfTheDocumentLeft)
{
    // The temporary's name is the document's file name between a leading dot and a random ending
    // of six characters.
    const QStringList ours{u".counter.json.Kill9x"_s, u".counter.json.a1B2c3"_s};
    // The second name begins like ours but has one more part before its ending, so matching by the
    // beginning alone would remove it wrongly.
    const QStringList others{u".clipboard-pins.json.Kill9x"_s, u".counter.json.notes.a1B2c3"_s};
    for (const QString &name : ours + others)
        writeAll(sharedFolder() + u'/' + name, R"({"revision":9,"value":9})");
    Counter counter(folder(), u"counter"_s, 0, m_center, m_clock);
    counter.update([](qint64 &value) { value = 3; });
    for (const QString &name : ours)
        EXPECT_FALSE(QFileInfo::exists(sharedFolder() + u'/' + name)) << name.toStdString();
    for (const QString &name : others)
        EXPECT_TRUE(QFileInfo::exists(sharedFolder() + u'/' + name)) << name.toStdString();
    EXPECT_EQ(readAll(counterPath()), R"({"revision":1,"value":3})");
}

TEST(SharedDocuments, EnvelopeIsCompactWithKeysSortedAtEveryLevel)
{
    // The large integer is 2 to the power of 53 plus 1, which a double cannot hold: it would come
    // out one lower if it passed through one.
    const QJsonObject value{{u"b"_s, QJsonObject{{u"z"_s, 1}, {u"a"_s, QJsonArray{QJsonObject{{u"y"_s, 2}, {u"x"_s, 3}}}}}},
                            {u"a"_s, qint64(9007199254740993)},
                            {u"c"_s, 726000000.5}};
    EXPECT_EQ(kit::SharedDocuments::encodeEnvelope(3, value),
              QByteArray(R"({"revision":3,"value":{"a":9007199254740993,"b":{"a":[{"x":3,"y":2}],"z":1},"c":726000000.5}})"));
    // One number that is not finite, however deep in the value, means no envelope at all, as JSON
    // cannot express it.
    EXPECT_EQ(kit::SharedDocuments::encodeEnvelope(1, QJsonArray{1, std::nan("")}), std::nullopt);
}
