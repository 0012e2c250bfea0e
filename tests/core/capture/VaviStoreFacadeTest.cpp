#include "core/capture/VaviStoreFacade.h"
#include "core/analysis/search/VaviSearch.h"
#include "platform/fake/ScriptedKeyStore.h"
#include "tests/core/records/StoreTestSupport.h"
#include "tests/support/Latch.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <sys/resource.h>

#include <memory>
#include <mutex>
#include <set>
#include <thread>

using namespace Qt::StringLiterals;
using namespace vavi;
using platform::ScriptedKeyStore;
using storetest::textLibrary;

namespace {

const QByteArray keyBytes(32, '\x5a');
const QUuid pictureID(0x11, 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 1);

template <typename Value>
struct Answered {
    std::optional<Value> value;
    bool onGuiThread = false;
    auto handler()
    {
        return [this](Value answer) {
            onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            value = std::move(answer);
        };
    }
    bool wait() { return QTest::qWaitFor([this] { return value.has_value(); }, 10000); }
};

struct Fixture {
    QString folder = testenv::freshFolder(u"facade"_s);
    std::shared_ptr<ScriptedKeyStore> keys = std::make_shared<ScriptedKeyStore>(keyBytes);
    std::shared_ptr<VaviStore> store = std::make_shared<VaviStore>(folder, keys);
    QObject context;
    VaviStoreFacade facade{store};
};

TEST(VaviStoreFacadeTest, OpenAnswersEachOutcomeOnTheGuiThread)
{
    enum class Setup { none, saved, damaged, keyringDown };
    struct Case {
        Setup setup;
        VaviStoreFacade::OpenOutcome outcome;
        int items;
    };
    for (const Case &c : {Case{Setup::none, VaviStoreFacade::OpenOutcome::loaded, 0},
                          Case{Setup::saved, VaviStoreFacade::OpenOutcome::loaded, 3},
                          Case{Setup::damaged, VaviStoreFacade::OpenOutcome::movedAside, 0},
                          Case{Setup::keyringDown, VaviStoreFacade::OpenOutcome::keyUnavailable, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.setup));
        Fixture f;
        const QString history = f.store->historyURL();
        if (c.setup != Setup::none) {
            ASSERT_TRUE(f.store->saveNow(textLibrary(3)).has_value());
        }
        if (c.setup == Setup::damaged) {
            ASSERT_TRUE(storetest::writeFile(history, "\x01 not a sealed box"));
        }
        if (c.setup == Setup::keyringDown)
            f.keys->loadFailure = VaviStoreError::keychain(-25308);
        // A store of the next launch: it has no key in memory yet.
        Answered<VaviStoreFacade::Opened> opened;
        VaviStoreFacade facade(std::make_shared<VaviStore>(f.folder, f.keys));
        facade.open(kit::Date{726000000}, &f.context, opened.handler());
        ASSERT_TRUE(opened.wait());
        EXPECT_TRUE(opened.onGuiThread);
        EXPECT_EQ(opened.value->outcome, c.outcome);
        EXPECT_EQ(opened.value->library.items.size(), c.items);
        // A moved-aside history keeps its bytes under a stamped name; every other outcome
        // leaves the file where it was.
        const bool moved = c.outcome == VaviStoreFacade::OpenOutcome::movedAside;
        EXPECT_EQ(QFileInfo::exists(history), c.setup != Setup::none && !moved);
        EXPECT_EQ(QFileInfo::exists(f.folder + u"/History (unreadable 1704307200).sealed"_s), moved);
    }
}

// The most memory the process has held so far, in bytes.
qint64 peakMemory()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<qint64>(usage.ru_maxrss) * 1024;
}

// A history file larger than the sealed form of the largest history the store writes (here a
// sparse file, which takes no room on the disk) is no history of ours: it is moved aside as
// unreadable before a byte of it is read and before the keyring is asked for anything.
TEST(VaviStoreFacadeTest, AHistoryFileLargerThanAnyTheStoreWritesIsMovedAsideUnread)
{
    Fixture f;
    ASSERT_TRUE(f.store->saveNow(textLibrary(3)).has_value());
    const qint64 size = VaviStore::largestHistoryFile + 1;
    {
        QFile file(f.store->historyURL());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write("\x01"), 1);
        ASSERT_TRUE(file.resize(size));
    }
    const int loads = f.keys->loads;
    const qint64 peakBefore = peakMemory();
    Answered<VaviStoreFacade::Opened> opened;
    VaviStoreFacade facade(std::make_shared<VaviStore>(f.folder, f.keys));
    facade.open(kit::Date{726000000}, &f.context, opened.handler());
    ASSERT_TRUE(opened.wait());
    EXPECT_EQ(opened.value->outcome, VaviStoreFacade::OpenOutcome::movedAside);
    EXPECT_EQ(opened.value->error, VaviStoreError::cannotOpen());
    EXPECT_TRUE(opened.value->library.items.isEmpty());
    EXPECT_EQ(f.keys->loads, loads);
    EXPECT_LT(peakMemory() - peakBefore, size / 4) << "the file was read";
    EXPECT_FALSE(QFileInfo::exists(f.store->historyURL()));
    EXPECT_EQ(QFileInfo(f.folder + u"/History (unreadable 1704307200).sealed"_s).size(), size);
}

// The entries are built a block at a time on several threads: every copy, in the first block, a
// middle one and the last, short one, gets the entry the search would build for it.
TEST(VaviStoreFacadeTest, OpenGivesEachSavedCopyItsSearchEntry)
{
    Fixture f;
    const VaviLibrary saved = textLibrary(300);
    ASSERT_TRUE(f.store->saveNow(saved).has_value());
    Answered<VaviStoreFacade::Opened> opened;
    VaviStoreFacade facade(std::make_shared<VaviStore>(f.folder, f.keys));
    facade.open(kit::Date{726000000}, &f.context, opened.handler());
    ASSERT_TRUE(opened.wait());
    const kit::UuidMap<VaviSearchEntry> &entries = opened.value->searchEntries;
    EXPECT_EQ(entries.size(), std::size_t(300));
    for (const VaviItem &item : saved.items) {
        const auto entry = entries.find(item.id);
        ASSERT_NE(entry, entries.end()) << item.plainText().toStdString();
        EXPECT_EQ(entry->second, VaviSearch::entry(item)) << item.plainText().toStdString();
    }
}

TEST(VaviStoreFacadeTest, WritesRunInOrderAndFlushWaitsForThem)
{
    Fixture f;
    f.facade.save(textLibrary(2), &f.context, {});
    f.facade.save(textLibrary(5), &f.context, {});
    Answered<VaviStoreFacade::Written> picture;
    f.facade.saveImage("png bytes", QByteArray("thumb"), pictureID, VaviStoreFacade::ImageWrite::always, &f.context,
                       picture.handler());
    f.facade.flush();
    f.store->setKeyThreadRule(VaviStore::KeyThreadRule::anyThread);
    EXPECT_EQ(f.store->load()->items.size(), 5);
    ASSERT_TRUE(picture.wait());
    EXPECT_TRUE(picture.value->has_value());

    // A merged copy writes its picture only when the entry has none yet.
    Answered<VaviStoreFacade::Written> again;
    f.facade.saveImage("other bytes", std::nullopt, pictureID, VaviStoreFacade::ImageWrite::whenMissing,
                       &f.context, again.handler());
    Answered<VaviStoreFacade::Read> read;
    f.facade.imageData(pictureID, &f.context, read.handler());
    ASSERT_TRUE(read.wait());
    ASSERT_TRUE(read.value->has_value());
    EXPECT_EQ(**read.value, "png bytes");

    Answered<VaviStoreFacade::Read> thumbnail;
    f.facade.thumbnailData(pictureID, &f.context, thumbnail.handler());
    ASSERT_TRUE(thumbnail.wait());
    EXPECT_EQ(thumbnail.value->value_or(QByteArray()), "thumb");

    f.facade.deleteImages({pictureID});
    Answered<VaviStoreFacade::Read> gone;
    f.facade.imageData(pictureID, &f.context, gone.handler());
    ASSERT_TRUE(gone.wait());
    ASSERT_TRUE(gone.value->has_value());
    EXPECT_FALSE(gone.value->value().has_value());
}

// The facade's calls and the store's own saves share one thread, so they never run side by
// side: every key lookup below, of a background save, a save now and a picture, is made there.
TEST(VaviStoreFacadeTest, TheCallsAndTheStoresSavesRunOnOneThread)
{
    Fixture f;
    std::mutex lock;
    std::set<std::thread::id> threads;
    f.keys->loadFailure = VaviStoreError::keychain(-128);
    f.keys->duringLoad = [&] {
        std::lock_guard guard(lock);
        threads.insert(std::this_thread::get_id());
    };
    f.facade.save(textLibrary(2), &f.context, {});
    f.facade.saveNow(textLibrary(3), &f.context, {});
    f.facade.saveImage("png bytes", std::nullopt, pictureID, VaviStoreFacade::ImageWrite::always, &f.context, {});
    f.facade.flush();
    EXPECT_GE(f.keys->loads.load(), 3);
    std::lock_guard guard(lock);
    EXPECT_EQ(threads.size(), 1U);
}

// A save handed over before a save now is written before it, never over it.
TEST(VaviStoreFacadeTest, ASaveNowIsNeverOverwrittenByASaveHandedOverBeforeIt)
{
    Fixture f;
    f.facade.save(textLibrary(5), &f.context, {});
    Answered<VaviStoreFacade::Written> written;
    f.facade.saveNow(textLibrary(2), &f.context, written.handler());
    f.facade.flush();
    ASSERT_TRUE(written.wait());
    EXPECT_TRUE(written.value->has_value());
    f.store->setKeyThreadRule(VaviStore::KeyThreadRule::anyThread);
    EXPECT_EQ(f.store->load(), textLibrary(2));
}

TEST(VaviStoreFacadeTest, ASaveHandedOverBeforeAnEraseIsNotWrittenAfterIt)
{
    Fixture f;
    f.facade.save(textLibrary(4), &f.context, {});
    Answered<VaviStoreFacade::Written> erased;
    f.facade.deleteAll(&f.context, erased.handler());
    f.facade.flush();
    ASSERT_TRUE(erased.wait());
    EXPECT_TRUE(erased.value->has_value());
    EXPECT_FALSE(QFileInfo::exists(f.store->historyURL()));
    EXPECT_GE(f.keys->deletes.load(), 1);
}

TEST(VaviStoreFacadeTest, EachBackgroundSaveIsAnsweredAndAGoneContextHearsNothing)
{
    Fixture f;
    f.keys->loadFailure = VaviStoreError::keychain(-128);
    Answered<VaviStoreFacade::Written> failure;
    f.facade.save(textLibrary(1), &f.context, failure.handler());
    ASSERT_TRUE(failure.wait());
    EXPECT_TRUE(failure.onGuiThread);
    EXPECT_EQ(*failure.value, std::unexpected(VaviSaveError(VaviStoreError::keychain(-128))));

    f.keys->loadFailure.reset();
    Answered<VaviStoreFacade::Written> success;
    f.facade.save(textLibrary(1), &f.context, success.handler());
    ASSERT_TRUE(success.wait());
    EXPECT_TRUE(success.value->has_value()) << "a write that works is answered too";

    bool heard = false;
    {
        QObject shortLived;
        f.facade.saveNow(textLibrary(1), &shortLived, [&](VaviStoreFacade::Written) { heard = true; });
        f.facade.flush();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(heard);
}

TEST(VaviStoreFacadeTest, TheCallsReturnWhileTheKeyringHangs)
{
    Fixture f;
    testenv::Latch release;
    f.keys->duringLoad = [&] { release.wait(); };
    Answered<VaviStoreFacade::Opened> opened;
    f.facade.open(kit::Date{726000000}, &f.context, opened.handler());
    f.facade.save(textLibrary(2), &f.context, {});
    f.facade.imageData(pictureID, &f.context, {});
    // Nothing above waited; the answer comes once the keyring does.
    EXPECT_FALSE(opened.value.has_value());
    release.open();
    ASSERT_TRUE(opened.wait());
}

#ifndef NDEBUG
TEST(VaviStoreFacadeDeathTest, TheKeyIsNeverAskedForOnTheGuiThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Fixture f;
    EXPECT_DEATH((void)f.store->key(), "GUI thread");
}
#endif

} // namespace
