/*
 * Checks how a history keeper opens, edits and erases a history held in a sealed store. Each test
 * builds a KeeperRig, drives the keeper and settles the rig, so that the store's work is done and
 * its answers have arrived before results are compared. Results come from the keeper's model and
 * signals, and from the disk, read back through a separate store with the same folder and keys.
 * Spies start after the preparation, so they count just the step under test.
 */
#include "core/capture/engine/HistoryKeeper.h"

#include "core/analysis/search/Calendar.h"
#include "core/capture/DetectedVavi.h"
#include "core/capture/engine/EngineTimes.h"
#include "core/records/settings/VaviSettings.h"
#include "core/records/store/VaviStore.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePinsSource.h"
#include "platform/fake/ManualScheduler.h"
#include "platform/fake/ScriptedKeyStore.h"
#include "tests/core/records/StoreTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

const QByteArray keeperKey(32, '\x24');

// A keeper over a sealed store in a fresh folder, a clock and scheduler moved by hand, and
// shared pins; each of its reports is counted.
struct KeeperRig {
    KeeperRig()
    {
        keeper = std::make_unique<HistoryKeeper>(
            HistoryKeeper::Seams{.store = store, .pins = pins, .clock = clock, .scheduler = scheduler.get()}, settings);
        // The save runs inside the request instead of after a delay, so savesAsked counts requests
        // exactly and a following settle() already finds the write handed to the store.
        keeper->setScheduleSave([this](std::function<void()> save) {
            ++savesAsked;
            save();
        });
    }
    // Waits until the store has answered everything handed to it.
    void settle()
    {
        // The order matters: flush() waits for the store's thread, whose answers are then queued
        // for this one, and processEvents() delivers them. The other way round, an answer could
        // still be undelivered when the test goes on.
        keeper->store()->flush();
        QCoreApplication::processEvents();
    }
    void open()
    {
        keeper->openHistory();
        settle();
    }
    // What the next launch would read.
    VaviLibrary onDisk() const { return VaviStore(store->folder(), keys).load().value_or(VaviLibrary{}); }
    // The text doubles as the fingerprint, so copies of different texts count as different. The
    // date is the fake clock's, which stands still until a test advances it.
    DetectedVavi copyOf(const QString &text)
    {
        DetectedVavi clip;
        clip.item.id = clock->newID();
        clip.item.text = text;
        clip.item.fingerprint = text;
        clip.item.date = clock->now();
        return clip;
    }

    std::shared_ptr<platform::ScriptedKeyStore> keys = std::make_shared<platform::ScriptedKeyStore>(keeperKey);
    std::shared_ptr<VaviStore> store = std::make_shared<VaviStore>(testenv::freshFolder(u"keeper"_s), keys);
    std::shared_ptr<platform::FakePinsSource> pins = std::make_shared<platform::FakePinsSource>();
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>();
    // Built from *clock, so it must be declared after it.
    std::shared_ptr<platform::ManualScheduler> scheduler = std::make_shared<platform::ManualScheduler>(*clock);
    VaviSettings settings;
    // Declared after the settings and the scheduler, so it is destroyed before them; the scheduler
    // is handed over as a bare pointer that does not keep it alive.
    std::unique_ptr<HistoryKeeper> keeper;
    int savesAsked = 0;
};

// How an attempt to open ends, told through the keeper's reports.
struct OpenCase {
    const char *name;
    // What lies on disk, and whether the keyring answers.
    int savedItems;
    bool keyringDown;
    bool open;
    std::optional<QString> problem;
    // Whether the history read from disk was handed over, with its search entries.
    bool loaded;
    // Whether a copy waiting for permission must be dropped.
    bool dropsPending;
};

class HistoryKeeperOpenTest : public testing::TestWithParam<OpenCase> {};

TEST_P(HistoryKeeperOpenTest, ReportsHowTheAttemptEnded)
{
    const OpenCase &c = GetParam();
    KeeperRig rig;
    if (c.savedItems > 0) {
        // A separate store writes the history, so the rig's own store has not yet fetched the key
        // and must ask the keyring when the keeper opens.
        ASSERT_TRUE(VaviStore(rig.store->folder(), rig.keys).saveNow(storetest::textLibrary(c.savedItems)).has_value());
    }
    // Set only after the save above, which needs the key itself.
    if (c.keyringDown)
        rig.keys->loadFailure = VaviStoreError::keychain(-25308);
    QSignalSpy loaded(rig.keeper.get(), &HistoryKeeper::loaded);
    QSignalSpy ended(rig.keeper.get(), &HistoryKeeper::openEnded);
    QSignalSpy dropped(rig.keeper.get(), &HistoryKeeper::pendingDropped);
    QSignalSpy published(rig.keeper.get(), &HistoryKeeper::modelChanged);
    rig.open();

    EXPECT_EQ(rig.keeper->isOpen(), c.open);
    EXPECT_FALSE(rig.keeper->isOpening());
    EXPECT_EQ(rig.keeper->problem(), c.problem);
    // A folder without a history still counts as loaded: the signal comes once, with no entries
    // and an empty model.
    EXPECT_EQ(loaded.size(), c.loaded ? 1 : 0);
    EXPECT_EQ(rig.keeper->takeLoadedEntries().size(), static_cast<std::size_t>(c.loaded ? c.savedItems : 0));
    EXPECT_EQ(rig.keeper->model().library.items.size(), c.loaded ? c.savedItems : 0);
    EXPECT_EQ(dropped.size(), c.dropsPending ? 1 : 0);
    EXPECT_EQ(ended.size(), 1);
    EXPECT_GE(published.size(), 1);
    // A failed attempt leaves a time for the next one; a successful one leaves none.
    EXPECT_EQ(rig.keeper->nextOpenAttempt().has_value(), !c.open);
}

// With the keyring down, the two saved items stay out of the model: it holds 0 items, no entries
// are handed over and the keeper stays closed.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryKeeperOpenTest,
    testing::Values(OpenCase{"noHistoryYet", 0, false, true, std::nullopt, true, false},
                    OpenCase{"savedHistory", 3, false, true, std::nullopt, true, false},
                    OpenCase{"keyringDown", 2, true, false, HistoryKeeper::keychainProblem(), false, true}),
    testenv::caseName);

TEST(HistoryKeeperTest, AKeptCopyIsPublishedThenSavedAndItsPictureSealed)
{
    KeeperRig rig;
    rig.open();
    QSignalSpy published(rig.keeper.get(), &HistoryKeeper::modelChanged);
    DetectedVavi clip = rig.copyOf(u"kept"_s);
    clip.item.kind = VaviKind::image;
    clip.imageData = QByteArray("picture bytes");
    rig.keeper->keep(clip);
    rig.settle();
    EXPECT_EQ(published.size(), 1);
    EXPECT_EQ(rig.savesAsked, 1);
    ASSERT_EQ(rig.onDisk().items.size(), 1);
    EXPECT_EQ(rig.onDisk().items.constFirst().id, clip.item.id);
    // The picture is read on the test's own thread, so the rule that keeps key lookups off the GUI
    // thread is lifted first.
    rig.store->setKeyThreadRule(VaviStore::KeyThreadRule::anyThread);
    // A failed read and a missing picture both become nullopt here, and either fails the
    // comparison.
    EXPECT_EQ(rig.store->imageData(clip.item.id).value_or(std::nullopt), QByteArray("picture bytes"));
}

// Each edit changes the model, is published once and asks for one save; forgetting and
// clearing reach the shared pins and the picture files too.
struct EditCase {
    const char *name;
    // Receives the id of the older of two copies, the one that is pinned.
    std::function<void(KeeperRig &, const QUuid &first)> edit;
    // The titles or texts left afterwards, newest first.
    QStringList texts;
    bool pinStays;
    bool dropsPending = false;
};

class HistoryKeeperEditTest : public testing::TestWithParam<EditCase> {};

TEST_P(HistoryKeeperEditTest, PublishesOnceAndSavesOnce)
{
    const EditCase &c = GetParam();
    KeeperRig rig;
    rig.open();
    const DetectedVavi first = rig.copyOf(u"first"_s);
    rig.keeper->keep(first);
    // Gives the second copy a later date than the first.
    rig.clock->advance(1);
    rig.keeper->keep(rig.copyOf(u"second"_s));
    rig.pins->pin(first.item, std::nullopt);
    // Both keeps above asked for a save, so the count starts again from zero for the edit alone.
    rig.savesAsked = 0;
    QSignalSpy published(rig.keeper.get(), &HistoryKeeper::modelChanged);
    QSignalSpy dropped(rig.keeper.get(), &HistoryKeeper::pendingDropped);
    c.edit(rig, first.item.id);
    rig.settle();

    QStringList texts;
    for (const VaviItem &item : rig.keeper->model().library.items)
        texts.append(item.customTitle.value_or(item.plainText()));
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(published.size(), 1);
    EXPECT_EQ(rig.savesAsked, 1);
    EXPECT_EQ(rig.onDisk().items.size(), c.texts.size());
    EXPECT_EQ(rig.pins->pinnedIDs().contains(first.item.id), c.pinStays);
    EXPECT_EQ(dropped.size(), c.dropsPending ? 1 : 0);
}

// Renaming trims "  titled  " to "titled", and neither a rename nor an edit moves the older copy
// up from second place. Forgetting removes a copy even though it is pinned, along with its pin.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryKeeperEditTest,
    testing::Values(
        EditCase{"rename", [](KeeperRig &rig, const QUuid &id) { rig.keeper->rename(id, u"  titled  "_s); },
                 {u"second"_s, u"titled"_s}, true},
        EditCase{"edit",
                 [](KeeperRig &rig, const QUuid &id) { rig.keeper->edit(*rig.keeper->model().item(id), u"changed"_s); },
                 {u"second"_s, u"changed"_s}, true},
        EditCase{"forget", [](KeeperRig &rig, const QUuid &id) { rig.keeper->forget(id); }, {u"second"_s}, false},
        EditCase{"clearEverythingWithThePins",
                 [](KeeperRig &rig, const QUuid &) {
                     rig.keeper->clear(VaviHistory::ClearRange::everything, VaviHistory::Pins::include,
                                       Calendar{});
                 },
                 {}, false, true},
        EditCase{"clearEverythingButThePins",
                 [](KeeperRig &rig, const QUuid &) {
                     // Sparing the pins leaves "first", the pinned copy, and removes "second". The
                     // copy waiting for permission is dropped all the same.
                     rig.keeper->clear(VaviHistory::ClearRange::everything, VaviHistory::Pins::spare,
                                       Calendar{});
                 },
                 {u"first"_s}, true, true}),
    testenv::caseName);

TEST(HistoryKeeperTest, AnEraseDropsTheAnswerOfAnAttemptStillRunning)
{
    KeeperRig rig;
    ASSERT_TRUE(VaviStore(rig.store->folder(), rig.keys).saveNow(storetest::textLibrary(2)).has_value());
    QSignalSpy loaded(rig.keeper.get(), &HistoryKeeper::loaded);
    // Not followed by settle(), so the attempt is still running when the erase comes.
    rig.keeper->openHistory();
    EXPECT_TRUE(rig.keeper->isOpening());
    rig.keeper->deleteAll();
    // Lets both the opening and the erase finish. The two saved items must not come back through
    // the late answer, so loaded stays silent and the model stays empty.
    rig.settle();
    EXPECT_FALSE(rig.keeper->isOpening());
    EXPECT_EQ(loaded.size(), 0);
    EXPECT_TRUE(rig.keeper->model().library.items.isEmpty());
    EXPECT_TRUE(rig.onDisk().items.isEmpty());
    // The patience runs out on an attempt that is over: nothing closes.
    rig.scheduler->advance(EngineTimes::openPatience);
    EXPECT_TRUE(rig.keeper->isOpen());
    EXPECT_EQ(rig.keeper->problem(), std::nullopt);
}

} // namespace
