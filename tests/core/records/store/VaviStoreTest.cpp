#include "core/records/store/VaviSealedBox.h"
#include "core/records/store/VaviStore.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ScriptedKeyStore.h"
#include "tests/core/records/StoreTestSupport.h"
#include "tests/support/Latch.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <limits>
#include <thread>

using namespace Qt::StringLiterals;
using namespace vavi;
using platform::ScriptedKeyStore;
using testenv::Latch;
using storetest::textLibrary;
using storetest::writeFile;

namespace {

const QByteArray keyBytes(32, '\x5a');
const VaviKey theKey = *VaviKey::fromBytes(keyBytes);

// Clears the umask for one test, so the modes seen are the ones the store asked for.
class OpenUmask {
public:
    OpenUmask() : m_old(::umask(0)) {}
    ~OpenUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// Holds the first key lookup of the store (the writer sealing its first library) until released.
struct FirstLoadGate {
    explicit FirstLoadGate(ScriptedKeyStore &keys)
    {
        keys.duringLoad = [this] {
            if (++calls == 1) {
                reached.open();
                release.wait();
            }
        };
    }
    Latch reached;
    Latch release;
    std::atomic<int> calls{0};
};

QByteArray sealedHistory(const QByteArray &plaintext, const VaviKey &key = theKey)
{
    return *VaviSealedBox::seal(plaintext, u"history", key);
}

TEST(VaviStore, MakingAStoreTouchesNothingAndAMissingFolderLoadsEmpty)
{
    const QString folder = testenv::freshFolder(u"fresh"_s) + u"/Pellmar Clipboard"_s;
    auto keys = std::make_shared<ScriptedKeyStore>();
    VaviStore store(folder, keys);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(store.load(), VaviLibrary{});
    EXPECT_EQ(store.bytesUsed(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(keys->loads, 0);
    EXPECT_EQ(store.historyURL(), folder + u"/History.sealed"_s);
}

TEST(VaviStore, FolderLivesInTheUserDataFolderWithAnOptionalTestTag)
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    EXPECT_EQ(VaviStore::defaultFolder(), data + u"/Pellmar Clipboard"_s);
    EXPECT_EQ(VaviStore::defaultFolder(u"ci"_s), data + u"/Pellmar Clipboard (test-ci)"_s);
}

TEST(VaviStore, SavedLibraryLoadsBackFromPrivateFiles)
{
    const OpenUmask umaskCleared;
    const QString parent = testenv::freshFolder(u"roundtrip"_s) + u"/deeper"_s;
    const QString folder = parent + u"/Pellmar Clipboard"_s;
    auto keys = std::make_shared<ScriptedKeyStore>();
    VaviStore store(folder, keys);
    const VaviLibrary library = textLibrary(5);
    ASSERT_TRUE(store.saveNow(library).has_value());

    EXPECT_EQ(testenv::fileMode(parent), 0700);
    EXPECT_EQ(testenv::fileMode(folder), 0700);
    EXPECT_EQ(testenv::fileMode(store.historyURL()), 0600);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"History.sealed"_s})
        << "no temporary file is left behind";
    VaviStore reopened(folder, keys);
    EXPECT_EQ(reopened.load(), library);
}

TEST(VaviStore, LoadTellsMissingKeyWrongKeyAndBadContentApart)
{
    using Setup = std::function<void(const QString &history, ScriptedKeyStore &keys)>;
    struct Case {
        const char *name;
        Setup setUp;
        VaviStoreError expected;
    };
    const Case cases[] = {
        {"no key stored", [](const QString &h, ScriptedKeyStore &k) {
             writeFile(h, sealedHistory(textLibrary(1).encode().value()));
             k.setKey(std::nullopt);
         }, VaviStoreError::cannotOpen()},
        {"another key", [](const QString &h, ScriptedKeyStore &k) {
             writeFile(h, sealedHistory(textLibrary(1).encode().value(), *VaviKey::fromBytes(QByteArray(32, 'o'))));
             Q_UNUSED(k);
         }, VaviStoreError::cannotOpen()},
        {"sealed JSON that is no library", [](const QString &h, ScriptedKeyStore &) {
             writeFile(h, sealedHistory(R"({"version":1,"items":[{}],"pinboards":[]})"));
         }, VaviStoreError::badFormat()},
        {"sealed text that is no JSON", [](const QString &h, ScriptedKeyStore &) {
             writeFile(h, sealedHistory("hello"));
         }, VaviStoreError::badFormat()},
        {"wrong format byte", [](const QString &h, ScriptedKeyStore &) {
             writeFile(h, '\x02' + sealedHistory(textLibrary(1).encode().value()).mid(1));
         }, VaviStoreError::badFormat()},
        {"keyring unavailable", [](const QString &h, ScriptedKeyStore &k) {
             writeFile(h, sealedHistory(textLibrary(1).encode().value()));
             k.loadFailure = VaviStoreError::keychain(-25291);
         }, VaviStoreError::keychain(-25291)},
        {"a folder in its place", [](const QString &h, ScriptedKeyStore &) {
             QDir().mkpath(h + u"/inside"_s);
         }, VaviStoreError::cannotOpen()},
        {"a link in its place", [](const QString &h, ScriptedKeyStore &) {
             writeFile(h + u".elsewhere"_s, sealedHistory(textLibrary(1).encode().value()));
             QFile::link(h + u".elsewhere"_s, h);
         }, VaviStoreError::cannotOpen()},
        {"a pipe in its place", [](const QString &h, ScriptedKeyStore &) {
             ::mkfifo(QFile::encodeName(h).constData(), 0600);
         }, VaviStoreError::cannotOpen()},
    };
    for (const Case &c : cases) {
        const QString folder = testenv::freshFolder(u"load"_s);
        auto keys = std::make_shared<ScriptedKeyStore>(keyBytes);
        VaviStore store(folder, keys);
        c.setUp(store.historyURL(), *keys);
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        EXPECT_EQ(store.load(), std::unexpected(c.expected)) << c.name;
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before)
            << c.name << ": loading never moves or removes the file";
        EXPECT_EQ(keys->saves, 0) << c.name << ": loading never makes a key";
    }
}

TEST(VaviStore, MovingAsideNeverReplacesAnEarlierUnreadableHistory)
{
    const QString folder = testenv::freshFolder(u"aside"_s);
    VaviStore store(folder, std::make_shared<ScriptedKeyStore>(keyBytes));
    const platform::FakeClock clock;
    const auto nothing = store.moveUnreadableAside(clock);
    ASSERT_FALSE(nothing.has_value()) << "nothing to move: nothing happens";
    EXPECT_EQ(nothing.error().reason, kit::MoveAsideError::Reason::missing);
    ASSERT_TRUE(writeFile(store.historyURL(), "first"));
    EXPECT_TRUE(store.moveUnreadableAside(clock).has_value());
    ASSERT_TRUE(writeFile(store.historyURL(), "second"));
    const auto second = store.moveUnreadableAside(clock);
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(second->endsWith(u" 2).sealed"_s)) << second->toStdString();

    EXPECT_FALSE(QFileInfo::exists(store.historyURL()));
    const QStringList aside = QDir(folder).entryList({u"History (unreadable *).sealed"_s}, QDir::Files);
    ASSERT_EQ(aside.size(), 2) << aside.join(u", "_s).toStdString();
    QStringList contents;
    for (const QString &name : aside) {
        QFile file(folder + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        contents.append(QString::fromUtf8(file.readAll()));
    }
    contents.sort();
    EXPECT_EQ(contents, (QStringList{u"first"_s, u"second"_s}));
    // Named for the clock's now, in whole seconds since 1970.
    QStringList names = aside;
    names.sort();
    EXPECT_EQ(names, (QStringList{u"History (unreadable 1704307200 2).sealed"_s,
                                  u"History (unreadable 1704307200).sealed"_s}));
}

// Counts the writes of "History.sealed" in a folder by the temporary files they create; each has
// a name of its own, so the kernel never merges two of them into one event.
class HistoryWrites {
public:
    explicit HistoryWrites(const QString &folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE);
    }
    ~HistoryWrites() { ::close(m_fd); }

    int count()
    {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            if (length <= 0)
                return m_count;
            for (ssize_t offset = 0; offset < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
                if (event->len > 0 && QByteArray(event->name).startsWith(".History.sealed."))
                    ++m_count;
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
    int m_count = 0;
};

TEST(VaviStore, SavesDuringAWriteCollapseIntoOneWriteOfTheNewest)
{
    const QString folder = testenv::freshFolder(u"coalesce"_s);
    auto keys = std::make_shared<ScriptedKeyStore>();
    Latch sealing;
    Latch release;
    // The first write stops while it fetches the key, after it has taken its library.
    keys->duringLoad = [&] {
        sealing.open();
        release.wait();
    };
    VaviStore store(folder, keys);
    HistoryWrites writes(folder);
    std::atomic<int> failures{0};
    const auto onFailure = [&](const std::expected<void, VaviSaveError> &written) { failures += written ? 0 : 1; };

    store.save(textLibrary(1), onFailure);
    sealing.wait();
    store.save(textLibrary(2), onFailure);
    store.save(textLibrary(3), onFailure);
    release.open();
    store.flush();

    EXPECT_EQ(writes.count(), 2);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(store.load(), textLibrary(3));
}

TEST(VaviStore, WriteFailuresReachTheCaller)
{
    struct Case {
        const char *name;
        std::function<QString(const QString &scratch)> makeFolder;
        bool meaningfulForRoot;
    };
    const Case cases[] = {
        {"folder path runs through a file", [](const QString &scratch) -> QString {
             writeFile(scratch + u"/blocker"_s, "x");
             return scratch + u"/blocker/Pellmar Clipboard"_s;
         }, true},
        {"a folder in place of the history", [](const QString &scratch) -> QString {
             QDir().mkpath(scratch + u"/History.sealed/inside"_s);
             return scratch;
         }, true},
        {"read-only folder", [](const QString &scratch) -> QString {
             ::chmod(QFile::encodeName(scratch).constData(), 0500);
             return scratch;
         }, false},
    };
    for (const Case &c : cases) {
        if (::geteuid() == 0 && !c.meaningfulForRoot)
            continue; // permissions do not stop the super-user
        const QString scratch = testenv::freshFolder(u"unwritable"_s);
        VaviStore store(c.makeFolder(scratch), std::make_shared<ScriptedKeyStore>(keyBytes));
        std::vector<VaviSaveError> failures;
        std::mutex mutex;
        store.save(textLibrary(2), [&](const std::expected<void, VaviSaveError> &written) {
            std::lock_guard guard(mutex);
            if (!written)
                failures.push_back(written.error());
        });
        store.flush();
        ASSERT_EQ(failures.size(), 1u) << c.name;
        EXPECT_TRUE(std::holds_alternative<VaviFileError>(failures[0])) << c.name;

        const auto now = store.saveNow(textLibrary(2));
        ASSERT_FALSE(now.has_value()) << c.name;
        EXPECT_TRUE(std::holds_alternative<VaviFileError>(now.error())) << c.name;
        ::chmod(QFile::encodeName(scratch).constData(), 0700);
    }

    // A key that cannot be kept fails the write with the keyring's status.
    auto keys = std::make_shared<ScriptedKeyStore>();
    keys->saveFailure = VaviStoreError::keychain(-128);
    VaviStore store(testenv::freshFolder(u"nokey"_s), keys);
    const auto now = store.saveNow(textLibrary(1));
    ASSERT_FALSE(now.has_value());
    EXPECT_EQ(now.error(), VaviSaveError(VaviStoreError::keychain(-128)));
    EXPECT_FALSE(QFileInfo::exists(store.historyURL()));
}

TEST(VaviStore, DeleteAllWithASaveWaitingWritesNothingAndForgetsTheKey)
{
    const QString folder = testenv::freshFolder(u"erase"_s);
    auto keys = std::make_shared<ScriptedKeyStore>(keyBytes);
    Latch erasing;
    Latch release;
    std::atomic<int> deleteCalls{0};
    // The first erase holds the writer thread after it has removed the folder.
    keys->duringDelete = [&] {
        if (++deleteCalls == 1) {
            erasing.open();
            release.wait();
        }
    };
    VaviStore store(folder, keys);
    ASSERT_TRUE(store.saveNow(textLibrary(1)).has_value());

    std::expected<void, VaviSaveError> first;
    std::thread eraser([&] { first = store.deleteAll(); });
    erasing.wait();
    std::atomic<int> failures{0};
    store.save(textLibrary(2), [&](const auto &written) { failures += written ? 0 : 1; }); // its loop waits behind the erase
    std::expected<void, VaviSaveError> second;
    std::thread secondEraser([&] { second = store.deleteAll(); });
    release.open();
    eraser.join();
    secondEraser.join();
    store.flush();

    EXPECT_TRUE(first.has_value());
    EXPECT_TRUE(second.has_value());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(keys->key().has_value());
    const auto fresh = store.key();
    ASSERT_TRUE(fresh.has_value());
    EXPECT_NE(*fresh, theKey);
    EXPECT_EQ(keys->key(), fresh->toBytes());
}

// The erase asked for while the writer is sealing an older library: that library must never
// come back, nor be sealed under a key minted after the erase.
TEST(VaviStore, DeleteAllDuringAWriteStaysDeleted)
{
    const QString folder = testenv::freshFolder(u"erase-race"_s);
    auto keys = std::make_shared<ScriptedKeyStore>(keyBytes);
    FirstLoadGate gate(*keys);
    VaviStore store(folder, keys);
    store.save(textLibrary(3), nullptr);
    gate.reached.wait();
    std::expected<void, VaviSaveError> erased;
    std::thread eraser([&] { erased = store.deleteAll(); });
    // Gives the eraser time to get as far as it can; the outcome must not depend on how far.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    gate.release.open();
    eraser.join();
    store.flush();

    EXPECT_TRUE(erased.has_value());
    VaviStore fresh(folder, keys);
    EXPECT_EQ(fresh.load(), VaviLibrary{});
    const auto key = fresh.key();
    ASSERT_TRUE(key.has_value());
    EXPECT_NE(*key, theKey);
}

// Nobody may cache the old key while the key store deletes it: everything sealed with it
// afterwards would be unreadable at the next start.
TEST(VaviStore, NoOneCachesTheKeyThatDeleteAllIsDeleting)
{
    const QString folder = testenv::freshFolder(u"erase-key"_s);
    auto keys = std::make_shared<ScriptedKeyStore>(keyBytes);
    VaviStore store(folder, keys);
    ASSERT_TRUE(store.saveNow(textLibrary(1)).has_value());
    std::future<std::expected<VaviKey, VaviStoreError>> asked;
    keys->duringDelete = [&] {
        asked = std::async(std::launch::async, [&] { return store.key(); });
        // Long enough for a caller that is not held back to finish.
        (void)asked.wait_for(std::chrono::milliseconds(200));
    };
    ASSERT_TRUE(store.deleteAll().has_value());
    const auto key = asked.get();
    ASSERT_TRUE(key.has_value());
    EXPECT_NE(*key, theKey);
    EXPECT_EQ(keys->key(), key->toBytes()) << "the key in use is the key that is stored";
    EXPECT_EQ(store.key(), key);
}

// saveNow goes through the writer, so a library saved earlier in the background never lands
// over it.
TEST(VaviStore, SaveNowIsNeverOverwrittenByAnEarlierBackgroundSave)
{
    const QString folder = testenv::freshFolder(u"save-now"_s);
    auto keys = std::make_shared<ScriptedKeyStore>(keyBytes);
    FirstLoadGate gate(*keys);
    VaviStore store(folder, keys);
    store.save(textLibrary(1), nullptr);
    gate.reached.wait();
    std::expected<void, VaviSaveError> now;
    std::thread saver([&] { now = store.saveNow(textLibrary(2)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    gate.release.open();
    saver.join();
    store.flush();
    EXPECT_TRUE(now.has_value());
    EXPECT_EQ(store.load(), textLibrary(2));
}

// The calls that wait do their work at once when made from a task of the store's own thread,
// which is where the facade makes them, and a save given just before still comes first.
TEST(VaviStore, TheWaitingCallsRunInlineOnTheStoresThreadAfterTheSavesGivenBefore)
{
    enum class Call { saveNow, flush, deleteAll };
    struct Case {
        Call call;
        VaviLibrary expected;
    };
    for (const Case &c : {Case{Call::saveNow, textLibrary(1)}, Case{Call::flush, textLibrary(3)},
                          Case{Call::deleteAll, VaviLibrary{}}}) {
        SCOPED_TRACE(static_cast<int>(c.call));
        VaviStore store(testenv::freshFolder(u"inline"_s), std::make_shared<ScriptedKeyStore>(keyBytes));
        std::expected<void, VaviSaveError> result;
        store.queue().postAndWait([&] {
            // Its write loop is queued behind this task.
            store.save(textLibrary(3), nullptr);
            switch (c.call) {
            case Call::saveNow:
                result = store.saveNow(textLibrary(1));
                break;
            case Call::flush:
                store.flush();
                // Written before the task ends, not by the loop queued behind it.
                if (store.load() != textLibrary(3))
                    result = std::unexpected(VaviStoreError::badFormat());
                break;
            case Call::deleteAll:
                result = store.deleteAll();
                break;
            }
        });
        store.flush();
        EXPECT_TRUE(result.has_value());
        EXPECT_EQ(store.load(), c.expected);
    }
}

TEST(VaviStore, ImagesAndThumbnailsAreSealedPerEntry)
{
    const OpenUmask umaskCleared;
    const QString folder = testenv::freshFolder(u"images"_s);
    VaviStore store(folder, std::make_shared<ScriptedKeyStore>(keyBytes));
    const QUuid plain = QUuid::createUuid();
    const QUuid withThumb = QUuid::createUuid();

    ASSERT_TRUE(store.saveImage("image one", std::nullopt, plain).has_value());
    EXPECT_EQ(testenv::fileMode(store.imagesFolder()), 0700);
    EXPECT_EQ(testenv::fileMode(store.imageURL(plain)), 0600);
    EXPECT_FALSE(QFileInfo::exists(store.thumbnailURL(plain)));
    EXPECT_EQ(store.imageURL(plain), folder + u"/Images/"_s + kit::uuidText(plain) + u".sealed"_s);

    ASSERT_TRUE(store.saveImage("image two", QByteArrayView("thumb two"), withThumb).has_value());
    EXPECT_EQ(store.imageData(withThumb).value(), QByteArray("image two"));
    EXPECT_EQ(store.thumbnailData(withThumb).value(), QByteArray("thumb two"));
    EXPECT_EQ(store.thumbnailData(plain).value(), std::nullopt) << "no thumbnail was saved";
    EXPECT_EQ(store.bytesUsed(), 3 * 29 + 9 + 9 + 9);

    // A file copied over another entry's or another role's file does not open.
    QFile::remove(store.imageURL(withThumb));
    QFile::copy(store.imageURL(plain), store.imageURL(withThumb));
    EXPECT_EQ(store.imageData(withThumb), std::unexpected(VaviStoreError::cannotOpen()));
    QFile::remove(store.imageURL(plain));
    QFile::copy(store.thumbnailURL(withThumb), store.imageURL(plain));
    EXPECT_EQ(store.imageData(plain), std::unexpected(VaviStoreError::cannotOpen()));

    store.deleteImages({plain, QUuid::createUuid(), withThumb});
    EXPECT_EQ(QDir(store.imagesFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Empty bytes would be sealed into 29 bytes nobody can open; the caller hears of it instead.
TEST(VaviStore, EmptyImageOrThumbnailIsRefused)
{
    VaviStore store(testenv::freshFolder(u"empty-image"_s), std::make_shared<ScriptedKeyStore>(keyBytes));
    const QUuid id = QUuid::createUuid();
    const auto emptyImage = store.saveImage(QByteArrayView(), std::nullopt, id);
    ASSERT_FALSE(emptyImage.has_value());
    EXPECT_EQ(emptyImage.error(), VaviSaveError(VaviStoreError::badFormat()));
    EXPECT_FALSE(QFileInfo::exists(store.imageURL(id)));

    const auto emptyThumb = store.saveImage("image", QByteArrayView(""), id);
    ASSERT_FALSE(emptyThumb.has_value());
    EXPECT_EQ(emptyThumb.error(), VaviSaveError(VaviStoreError::badFormat()));
    EXPECT_FALSE(QFileInfo::exists(store.thumbnailURL(id)));
}

// "No picture" and "cannot ask the keyring now" are different answers.
TEST(VaviStore, ImageReadsTellAbsentFromCouldNotAsk)
{
    auto keys = std::make_shared<ScriptedKeyStore>(keyBytes);
    const QString folder = testenv::freshFolder(u"image-reads"_s);
    const QUuid id = QUuid::createUuid();
    ASSERT_TRUE(VaviStore(folder, keys).saveImage("image", QByteArrayView("thumb"), id).has_value());

    keys->loadFailure = VaviStoreError::keychain(-25293);
    VaviStore locked(folder, keys);
    EXPECT_EQ(locked.imageData(id), std::unexpected(VaviStoreError::keychain(-25293)));
    EXPECT_EQ(locked.thumbnailData(id), std::unexpected(VaviStoreError::keychain(-25293)));
    EXPECT_EQ(locked.imageData(QUuid::createUuid()).value(), std::nullopt) << "absent needs no key";

    // Something that is there but is not a file is no picture we can read, not a missing one.
    QFile::remove(locked.thumbnailURL(id));
    QDir().mkpath(locked.thumbnailURL(id));
    keys->loadFailure.reset();
    EXPECT_EQ(locked.thumbnailData(id), std::unexpected(VaviStoreError::cannotOpen()));
    EXPECT_EQ(locked.imageData(id).value(), QByteArray("image"));
}

// A number JSON cannot spell would have been written as null and locked the history at the next
// launch; the save fails instead and the file on disk stays.
TEST(VaviStore, ALibraryWithANumberThatIsNotFiniteIsNotWritten)
{
    const QString folder = testenv::freshFolder(u"not-finite"_s);
    VaviStore store(folder, std::make_shared<ScriptedKeyStore>(keyBytes));
    ASSERT_TRUE(store.saveNow(textLibrary(2)).has_value());
    VaviLibrary broken = textLibrary(3);
    broken.items[1].date = kit::Date{std::numeric_limits<double>::quiet_NaN()};

    const auto now = store.saveNow(broken);
    ASSERT_FALSE(now.has_value());
    EXPECT_EQ(now.error(), VaviSaveError(VaviStoreError::badFormat()));
    std::atomic<int> failures{0};
    std::atomic<int> writes{0};
    store.save(broken, [&](const auto &written) { failures += written ? 0 : 1; });
    store.flush();
    EXPECT_EQ(failures, 1);
    store.save(textLibrary(2), [&](const auto &written) { writes += written ? 1 : 0; });
    store.flush();
    EXPECT_EQ(writes, 1) << "a write that works is reported too";
    EXPECT_EQ(store.load(), textLibrary(2));
}

// Plants, below `folder`, a chain of folders whose full path is longer than the system accepts
// in one path. Made with paths relative to each parent, so it can be made at all; nothing that
// names files by their full path (as removing a folder with everything in it does) reaches its
// end, whatever its rights: root included, which no permission stops.
bool plantTooDeepFolders(const QString &folder)
{
    const std::string name(200, 'd');
    int parent = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    for (int depth = 0; parent >= 0 && depth < 30; ++depth) {
        const int child = ::mkdirat(parent, name.c_str(), 0700) == 0
                              ? ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY)
                              : -1;
        ::close(parent);
        parent = child;
    }
    if (parent < 0)
        return false;
    ::close(parent);
    return true;
}

TEST(VaviStore, DeleteAllReportsAFolderItCouldNotRemove)
{
    const QString folder = testenv::freshFolder(u"erase-stuck"_s);
    auto keys = std::make_shared<ScriptedKeyStore>(keyBytes);
    VaviStore store(folder, keys);
    ASSERT_TRUE(store.saveNow(textLibrary(2)).has_value());
    ASSERT_TRUE(plantTooDeepFolders(folder));

    const auto erased = store.deleteAll();
    ASSERT_FALSE(erased.has_value()) << "a folder that is still there is not reported as removed";
    EXPECT_TRUE(std::holds_alternative<VaviFileError>(erased.error()));
    EXPECT_TRUE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(store.historyURL())) << "what could be removed was";
    EXPECT_EQ(keys->key(), std::nullopt) << "the key is deleted all the same";

    // rm walks the tree relative to each folder, so it can remove what the store could not.
    EXPECT_EQ(QProcess::execute(u"rm"_s, {u"-rf"_s, folder}), 0);
}

TEST(VaviStore, BytesUsedCountsEveryFileInTheFolder)
{
    const QString folder = testenv::freshFolder(u"bytes"_s);
    VaviStore store(folder, std::make_shared<ScriptedKeyStore>(keyBytes));
    const VaviLibrary library = textLibrary(3);
    ASSERT_TRUE(store.saveNow(library).has_value());
    const qint64 history = library.encode().value().size() + 29;
    EXPECT_EQ(store.bytesUsed(), history);
    ASSERT_TRUE(store.moveUnreadableAside(platform::FakeClock()).has_value());
    ASSERT_TRUE(store.saveNow(library).has_value());
    ASSERT_TRUE(writeFile(folder + u"/.hidden"_s, "12345"));
    EXPECT_EQ(store.bytesUsed(), 2 * history + 5);
}

} // namespace
