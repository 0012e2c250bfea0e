#include "tests/core/capture/EngineRig.h"
#include "tests/core/records/StoreTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/Latch.h"
#include "kit/files/PrivateFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <sys/stat.h>

#include <cstdint>
#include <utility>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace enginetest;

namespace {

constexpr qint32 keyringTimeout = -25308;

// A history saved by an earlier run, with a store that has no key in memory.
void saveEarlierHistory(const Rig &rig, int items)
{
    VaviStore earlier(rig.store->folder(), rig.keys);
    ASSERT_TRUE(earlier.saveNow(storetest::textLibrary(items)).has_value());
}

// An earlier history that the keyring will not open now.
void openWithoutKey(Rig &rig, int items)
{
    saveEarlierHistory(rig, items);
    rig.keys->loadFailure = VaviStoreError::keychain(keyringTimeout);
    rig.open();
}

// What the next launch would read.
VaviLibrary onDisk(const Rig &rig)
{
    VaviStore later(rig.store->folder(), rig.keys);
    return later.load().value_or(VaviLibrary{});
}

TEST(VaviEngineHistoryTest, AKeyThatCannotBeReadKeepsTheHistoryClosedAndIsTriedEveryHalfMinute)
{
    Rig rig(WithStore::yes);
    saveEarlierHistory(rig, 2);
    const QByteArray sealed = testenv::readFile(rig.store->historyURL());
    rig.keys->loadFailure = VaviStoreError::keychain(keyringTimeout);
    rig.open();
    EXPECT_FALSE(rig.engine->isHistoryOpen());
    EXPECT_EQ(rig.engine->problem(), VaviEngine::keychainProblem());
    EXPECT_TRUE(rig.engine->history().isEmpty());
    EXPECT_EQ(rig.engine->nextOpenAttempt(), rig.clock->now().adding(30));

    // Copies made while closed are not kept, and the poll does not ask the keyring again early.
    const int loads = rig.keys->loads;
    rig.scheduler->advance(10);
    rig.copyAndTick(textCopy(u"while closed"_s));
    rig.scheduler->advance(1);
    rig.settle();
    EXPECT_EQ(rig.keys->loads, loads);
    EXPECT_FALSE(rig.engine->pending());
    EXPECT_EQ(rig.engine->capture().lastCount(), rig.pasteboard->changeCount());
    EXPECT_EQ(testenv::readFile(rig.store->historyURL()), sealed);

    // The keyring is back; the next attempt, 30 s after the last, opens the history.
    rig.keys->loadFailure.reset();
    rig.scheduler->advance(19);
    rig.engine->capture().checkPasteboard();
    rig.settle();
    EXPECT_TRUE(rig.engine->isHistoryOpen());
    EXPECT_EQ(rig.engine->problem(), std::nullopt);
    EXPECT_EQ(rig.engine->history().size(), 2);
    rig.engine->capture().checkPasteboard();
    EXPECT_EQ(rig.engine->history().size(), 2);
    rig.copyAndTick(textCopy(u"after opening"_s));
    EXPECT_EQ(rig.engine->history().size(), 3);
}

TEST(VaviEngineHistoryTest, CapturePendingTriesToOpenAtOnce)
{
    Rig rig(WithStore::yes);
    openWithoutKey(rig, 1);
    ASSERT_FALSE(rig.engine->isHistoryOpen());
    rig.keys->loadFailure.reset();
    rig.engine->capture().capturePending();
    rig.settle();
    EXPECT_TRUE(rig.engine->isHistoryOpen());
    EXPECT_EQ(rig.engine->problem(), std::nullopt);
}

TEST(VaviEngineHistoryTest, ADamagedFileIsMovedAsideAndANewHistoryIsSaved)
{
    Rig rig(WithStore::yes);
    ASSERT_TRUE(testenv::writeFile(rig.store->historyURL(), "\x01 damaged"));
    rig.open();
    EXPECT_TRUE(rig.engine->isHistoryOpen());
    EXPECT_EQ(rig.engine->problem(), VaviEngine::unreadableHistoryProblem());
    EXPECT_EQ(testenv::readFile(rig.store->folder() + u"/History (unreadable 1704307200).sealed"_s), "\x01 damaged");

    rig.copyAndTick(textCopy(u"a new start"_s));
    rig.scheduler->advance(0.5);
    rig.settle();
    const VaviLibrary saved = onDisk(rig);
    ASSERT_EQ(saved.items.size(), 1);
    EXPECT_EQ(saved.items.first().text, u"a new start"_s);
    EXPECT_EQ(rig.engine->problem(), VaviEngine::unreadableHistoryProblem());
}

TEST(VaviEngineHistoryTest, TenCopiesWithinHalfASecondAreOneSave)
{
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background);
        Rig rig(WithStore::yes);
        rig.open();
        rig.engine->setSavesInBackground(background);
        int scheduled = 0;
        rig.engine->setScheduleSave([&](std::function<void()> save) {
            ++scheduled;
            rig.scheduler->after(VaviEngine::saveDelay, rig.engine.get(), std::move(save)).detach();
        });
        for (int i = 0; i < 10; ++i) {
            rig.copyAndTick(textCopy(u"copy number "_s + QString::number(i)));
            rig.scheduler->advance(0.04);
        }
        EXPECT_EQ(scheduled, 1);
        EXPECT_FALSE(QFileInfo::exists(rig.store->historyURL()));
        rig.scheduler->advance(0.2);
        rig.settle();
        EXPECT_EQ(onDisk(rig).items.size(), 10);
        rig.copyAndTick(textCopy(u"one more"_s));
        EXPECT_EQ(scheduled, 2);
    }
}

TEST(VaviEngineHistoryTest, QuittingSoonAfterACopyWritesIt)
{
    Rig rig(WithStore::yes);
    rig.open();
    rig.engine->setSavesInBackground(true);
    rig.copyAndTick(textCopy(u"last words"_s));
    rig.scheduler->advance(0.2);
    rig.engine->flushSaves();
    const VaviLibrary saved = onDisk(rig);
    ASSERT_EQ(saved.items.size(), 1);
    EXPECT_EQ(saved.items.first().text, u"last words"_s);
}

TEST(VaviEngineHistoryTest, AFailedSaveIsTheProblemUntilASaveWorks)
{
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background);
        // No key is stored yet, and the keyring refuses to keep one: sealing fails.
        auto keys = std::make_shared<platform::ScriptedKeyStore>();
        Rig rig(WithStore::yes, WithPins::no, keys);
        rig.open();
        rig.engine->setSavesInBackground(background);
        keys->saveFailure = VaviStoreError::keychain(-61);
        rig.copyAndTick(textCopy(u"cannot be sealed"_s));
        rig.scheduler->advance(0.5);
        rig.settle();
        ASSERT_TRUE(Rig::waitFor([&] { return rig.engine->problem().has_value(); }));
        EXPECT_EQ(rig.engine->problem(), VaviEngine::saveProblem(VaviStoreError::keychain(-61).description()));

        keys->saveFailure.reset();
        rig.copyAndTick(textCopy(u"sealed now"_s));
        rig.scheduler->advance(0.5);
        rig.settle();
        EXPECT_EQ(onDisk(rig).items.size(), 2);
        EXPECT_TRUE(Rig::waitFor([&] { return !rig.engine->problem().has_value(); }))
            << "a good save ends the failure it followed";
    }
}

TEST(VaviEngineHistoryTest, AKeyringThatHangsLeavesTheHistoryClosedWithoutPilingUpAttempts)
{
    Rig rig(WithStore::yes);
    saveEarlierHistory(rig, 3);
    testenv::Latch answer;
    rig.keys->duringLoad = [&] { answer.wait(); };
    const int loads = rig.keys->loads;
    rig.engine->openHistory();
    EXPECT_TRUE(rig.engine->isHistoryOpen()); // not yet opened
    ASSERT_TRUE(Rig::waitFor([&] { return rig.keys->loads == loads + 1; }));
    rig.scheduler->advance(VaviEngine::openPatience);
    EXPECT_FALSE(rig.engine->isHistoryOpen());
    EXPECT_EQ(rig.engine->problem(), VaviEngine::keychainProblem());
    // Minutes of ticks while the keyring still has not answered: no second attempt is queued.
    for (int i = 0; i < 240; ++i) {
        rig.scheduler->advance(0.5);
        rig.engine->capture().checkPasteboard();
    }
    rig.engine->capture().capturePending();
    EXPECT_EQ(rig.keys->loads, loads + 1);
    answer.open();
    ASSERT_TRUE(Rig::waitFor([&] { return rig.engine->isHistoryOpen(); }));
    EXPECT_EQ(rig.engine->problem(), std::nullopt);
    EXPECT_EQ(rig.engine->history().size(), 3);
}

TEST(VaviEngineHistoryTest, AMadeTextIsRefusedWhileTheHistoryIsStillBeingRead)
{
    Rig rig(WithStore::yes);
    saveEarlierHistory(rig, 3);
    testenv::Latch answer;
    rig.keys->duringLoad = [&] { answer.wait(); };
    rig.engine->openHistory();
    EXPECT_EQ(rig.engine->edits().addText(u"made while opening"_s, std::nullopt, std::nullopt), std::nullopt);
    answer.open();
    ASSERT_TRUE(Rig::waitFor([&] { return rig.engine->history().size() == 3; }));
    const std::optional<VaviItem> added = rig.engine->edits().addText(u"made once open"_s, std::nullopt, std::nullopt);
    ASSERT_TRUE(added);
    EXPECT_EQ(rig.engine->history().size(), 4);
    EXPECT_EQ(rig.engine->history().constFirst().text, u"made once open"_s);
}

TEST(VaviEngineHistoryTest, DeletingAllDataWhileTheKeyCannotBeReadStartsANewHistory)
{
    Rig rig(WithStore::yes);
    openWithoutKey(rig, 2);
    ASSERT_FALSE(rig.engine->isHistoryOpen());
    rig.engine->edits().deleteAll();
    EXPECT_TRUE(rig.engine->isHistoryOpen());
    EXPECT_EQ(rig.engine->problem(), std::nullopt);
    EXPECT_EQ(rig.engine->nextOpenAttempt(), std::nullopt);
    rig.settle();
    EXPECT_FALSE(QFileInfo::exists(rig.store->folder()));

    rig.keys->loadFailure.reset();
    rig.copyAndTick(textCopy(u"fresh"_s));
    rig.scheduler->advance(0.5);
    rig.settle();
    const VaviLibrary saved = onDisk(rig);
    ASSERT_EQ(saved.items.size(), 1);
    EXPECT_EQ(saved.items.first().text, u"fresh"_s);
}

TEST(VaviEngineHistoryTest, AnEraseDropsTheAnswerOfAnOpenStillRunning)
{
    Rig rig(WithStore::yes);
    saveEarlierHistory(rig, 2);
    testenv::Latch answer;
    rig.keys->duringLoad = [&] { answer.wait(); };
    rig.engine->openHistory();
    rig.engine->edits().deleteAll();
    answer.open();
    rig.settle();
    EXPECT_TRUE(rig.engine->history().isEmpty());
    EXPECT_TRUE(rig.engine->isHistoryOpen());
}

TEST(VaviEngineHistoryTest, WithoutAStoreNothingIsScheduledOrWritten)
{
    Rig rig;
    rig.open();
    rig.copyAndTick(textCopy(u"memory only"_s));
    EXPECT_EQ(rig.scheduler->waiting(), 0);
    rig.engine->flushSaves();
    EXPECT_EQ(rig.historyTexts(), QStringList{u"memory only"_s});
}

// Which file a name holds and when it was last written: a write replaces the file under its
// name, so both change with any write.
std::pair<kit::FileIdentity, std::int64_t> fileVersion(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {kit::FileIdentity{status.st_dev, status.st_ino},
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

struct QuitWriteCase {
    const char *name;
    // Brings the rig, whose history holds two copies on disk, to the moment of quitting.
    std::function<void(Rig &)> before;
    bool writes;
};

class VaviEngineQuitWriteTest : public ::testing::TestWithParam<QuitWriteCase> {};

// The quit's save flushes the last changes; with none since the last completed save the history
// on disk is the one in memory, and sealing it all again would cost the whole write for nothing.
TEST_P(VaviEngineQuitWriteTest, AQuitWritesTheHistoryOnlyWhenSomethingChanged)
{
    const QuitWriteCase &c = GetParam();
    Rig rig(WithStore::yes);
    saveEarlierHistory(rig, 2);
    rig.open();
    rig.engine->setSavesInBackground(true);
    c.before(rig);
    const auto before = fileVersion(rig.store->historyURL());
    const qsizetype countBefore = onDisk(rig).items.size();
    EXPECT_EQ(rig.engine->flushSaves(), FlushOutcome::written);
    EXPECT_EQ(fileVersion(rig.store->historyURL()) != before, c.writes);
    EXPECT_EQ(onDisk(rig).items.size(), countBefore + (c.writes ? 1 : 0));
    // No temporary was made beside it either.
    EXPECT_EQ(QDir(rig.store->folder()).entryList(QDir::Files | QDir::Hidden), QStringList{u"History.sealed"_s});
}

INSTANTIATE_TEST_SUITE_P(
    Quit, VaviEngineQuitWriteTest,
    ::testing::Values(QuitWriteCase{"NothingChangedSinceOpening", [](Rig &) {}, false},
                      QuitWriteCase{"NothingChangedSinceTheLastSave",
                                    [](Rig &rig) {
                                        rig.copyAndTick(textCopy(u"saved before"_s));
                                        rig.scheduler->advance(VaviEngine::saveDelay);
                                        rig.settle();
                                    },
                                    false},
                      QuitWriteCase{"ACopyStillToBeSaved",
                                    [](Rig &rig) { rig.copyAndTick(textCopy(u"last words"_s)); }, true},
                      QuitWriteCase{"ACopyWhoseSaveFailed",
                                    [](Rig &rig) {
                                        // The disk refuses the save once: a file stands where
                                        // the folder was.
                                        const QString folder = rig.store->folder();
                                        const QByteArray sealed = testenv::readFile(rig.store->historyURL());
                                        ASSERT_TRUE(QDir(folder).removeRecursively());
                                        ASSERT_TRUE(testenv::writeFile(folder, "in the way"));
                                        rig.copyAndTick(textCopy(u"not saved"_s));
                                        rig.scheduler->advance(VaviEngine::saveDelay);
                                        rig.settle();
                                        ASSERT_TRUE(rig.engine->problem().has_value());
                                        ASSERT_TRUE(QFile::remove(folder));
                                        ASSERT_TRUE(QDir().mkpath(folder));
                                        ASSERT_TRUE(testenv::writeFile(rig.store->historyURL(), sealed));
                                    },
                                    true}),
    testenv::caseName);

// Quitting while the keyring never answers: a history that never opened has nothing to write
// and the flush returns at once; an open history's pending save is written, its key already in
// hand; a first change, whose key is asked for as it is made, is waited for no longer than the
// patience and, without its key, not handed over at all; a first save already waiting on the
// keyring is given up on after the patience, rather than waited for as long as the keyring stays
// silent. The flush itself never asks the keyring.
struct QuitCase {
    const char *name;
    // Brings the rig to the moment of quitting, the keyring silent from then on.
    std::function<void(Rig &, testenv::Latch &)> before;
    std::chrono::milliseconds patience;
    FlushOutcome outcome;
    // The copies on disk once the keyring answers again and the store is done.
    QStringList onDiskAfterwards;
};

class VaviEngineQuitTest : public ::testing::TestWithParam<QuitCase> {};

TEST_P(VaviEngineQuitTest, FlushingForQuitNeverWaitsOnASilentKeyring)
{
    const QuitCase &c = GetParam();
    Rig rig(WithStore::yes, WithPins::no, std::make_shared<platform::ScriptedKeyStore>());
    testenv::Latch answer;
    // Opened before the rig goes, so the store's thread ends.
    const auto release = qScopeGuard([&] { answer.open(); });
    c.before(rig, answer);
    const int asked = rig.keys->loads + rig.keys->saves;
    EXPECT_EQ(rig.engine->flushSaves(c.patience), c.outcome);
    EXPECT_EQ(rig.keys->loads + rig.keys->saves, asked);
    answer.open();
    rig.settle();
    QStringList texts;
    for (const VaviItem &item : onDisk(rig).items)
        texts.append(item.plainText());
    EXPECT_EQ(texts, c.onDiskAfterwards);
}

const auto silent = [](Rig &rig, testenv::Latch &answer) { rig.keys->duringLoad = [&answer] { answer.wait(); }; };
// The one copy of the history an earlier run saved.
const QString earlierText = storetest::textLibrary(1).items.constFirst().plainText();

INSTANTIATE_TEST_SUITE_P(
    SilentKeyring, VaviEngineQuitTest,
    ::testing::Values(
        QuitCase{"NeverOpened",
                 [](Rig &rig, testenv::Latch &answer) {
                     saveEarlierHistory(rig, 1);
                     const int loads = rig.keys->loads;
                     silent(rig, answer);
                     rig.engine->openHistory();
                     ASSERT_TRUE(Rig::waitFor([&] { return rig.keys->loads == loads + 1; }));
                 },
                 VaviEngine::defaultFlushPatience(), FlushOutcome::nothingToWrite, {earlierText}},
        QuitCase{"OpenWithAPendingSave",
                 [](Rig &rig, testenv::Latch &answer) {
                     saveEarlierHistory(rig, 1);
                     rig.open();
                     silent(rig, answer);
                     rig.copyAndTick(textCopy(u"last words"_s));
                 },
                 VaviEngine::defaultFlushPatience(), FlushOutcome::written, {u"last words"_s, earlierText}},
        QuitCase{"FirstKeyAskedForWithTheCopy",
                 [](Rig &rig, testenv::Latch &answer) {
                     rig.open();
                     silent(rig, answer);
                     rig.copyAndTick(textCopy(u"first words"_s));
                     ASSERT_TRUE(Rig::waitFor([&] { return rig.keys->loads == 1; }));
                 },
                 std::chrono::milliseconds(100), FlushOutcome::gaveUpWaiting, {}},
        QuitCase{"FirstKeyRefused",
                 [](Rig &rig, testenv::Latch &) {
                     rig.open();
                     rig.keys->saveFailure = VaviStoreError::keychain(-128);
                     rig.copyAndTick(textCopy(u"first words"_s));
                     ASSERT_TRUE(Rig::waitFor([&] { return rig.keys->saves == 1; }));
                 },
                 VaviEngine::defaultFlushPatience(), FlushOutcome::keyNotGiven, {}},
        QuitCase{"FirstKeyNeverTaken",
                 [](Rig &rig, testenv::Latch &answer) {
                     rig.open();
                     silent(rig, answer);
                     rig.copyAndTick(textCopy(u"first words"_s));
                     rig.scheduler->advance(VaviEngine::saveDelay);
                     ASSERT_TRUE(Rig::waitFor([&] { return rig.keys->loads == 1; }));
                     rig.copyAndTick(textCopy(u"last words"_s));
                 },
                 std::chrono::milliseconds(100), FlushOutcome::gaveUpWaiting, {u"first words"_s}}),
    testenv::caseName);

} // namespace
