#include "core/capture/engine/CaptureLoop.h"
#include "tests/support/CaseName.h"
#include "tests/core/capture/EngineRig.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace enginetest;
using SkipCase = VaviPrivacy::SkipCase;
using SkipReason = VaviPrivacy::SkipReason;

namespace {

SkipReason skip(SkipCase kind)
{
    return SkipReason{kind, {}};
}

VaviTargetApp app(const QString &bundleID)
{
    return VaviTargetApp{.pid = 42, .bundleID = bundleID, .name = u"Front"_s};
}

// One copy through the poll, from a fresh engine, and what it leaves behind.
struct Scenario {
    const char *name;
    std::function<void(Rig &)> prepare;
    PasteboardSnapshot copied;
    std::optional<SkipReason> lastSkip;
    bool pending = false;
    QStringList history;
    WithStore store = WithStore::no;
};

class VaviEnginePollScenarioTest : public testing::TestWithParam<Scenario> {};

TEST_P(VaviEnginePollScenarioTest, EndsInTheExpectedState)
{
    const Scenario &s = GetParam();
    Rig rig(s.store);
    if (s.prepare)
        s.prepare(rig);
    rig.copyAndTick(s.copied);
    rig.settle();
    EXPECT_EQ(rig.engine->lastSkip(), s.lastSkip);
    EXPECT_EQ(rig.engine->pending(), s.pending);
    EXPECT_EQ(rig.historyTexts(), s.history);
    // Whatever happened, the tick has seen this change and will not look at it again.
    EXPECT_EQ(rig.engine->capture().lastCount(), rig.pasteboard->changeCount());
}

const auto paused = [](Rig &rig) {
    rig.engine->updateSettings([&](VaviSettings &s) { s.pausedUntil = rig.clock->now().adding(3600); });
};

INSTANTIATE_TEST_SUITE_P(
    Scenarios, VaviEnginePollScenarioTest,
    testing::Values(
        Scenario{"plain", {}, textCopy(u"hello there"_s), std::nullopt, false, {u"hello there"_s}},
        Scenario{"ownCopy", {}, withTypes(textCopy(u"mine"_s), {u"app.orlanthe.vavi.own"_s}), skip(SkipCase::ownCopy)},
        Scenario{"privateCopy", {}, withTypes(textCopy(u"secret"_s), {u"org.nspasteboard.ConcealedType"_s}),
                 skip(SkipCase::markedPrivate)},
        Scenario{"paused", paused, textCopy(u"while paused"_s), skip(SkipCase::paused)},
        Scenario{"pausedWithoutAnyApplication", paused, textCopy(u"nobody's"_s), skip(SkipCase::paused)},
        Scenario{"excludedSourceBeatsFront",
                 [](Rig &rig) {
                     rig.front = app(u"org.gnome.TextEditor"_s);
                     rig.engine->updateSettings([](VaviSettings &s) { s.excludedApps = {u"com.example.vault"_s}; });
                 },
                 textCopy(u"from the vault"_s, u"com.example.vault"_s), SkipReason::excludedApp(u"com.example.vault"_s)},
        Scenario{"excludedFrontApp",
                 [](Rig &rig) {
                     rig.front = app(u"com.example.vault"_s);
                     rig.engine->updateSettings([](VaviSettings &s) { s.excludedApps = {u"com.example.vault"_s}; });
                 },
                 textCopy(u"from the vault"_s), SkipReason::excludedApp(u"com.example.vault"_s)},
        Scenario{"excludedIsComparedExactly",
                 [](Rig &rig) {
                     rig.front = app(u"com.example.Vault"_s);
                     rig.engine->updateSettings([](VaviSettings &s) { s.excludedApps = {u"com.example.vault"_s}; });
                 },
                 textCopy(u"case differs"_s), std::nullopt, false, {u"case differs"_s}},
        Scenario{"passwordManagerSkipped", [](Rig &rig) { rig.front = app(u"org.keepassxc.KeePassXC"_s); },
                 textCopy(u"hunter2 hunter2"_s), SkipReason::excludedApp(u"org.keepassxc.KeePassXC"_s)},
        Scenario{"passwordManagerKeptWhenOff",
                 [](Rig &rig) {
                     rig.front = app(u"org.keepassxc.KeePassXC"_s);
                     rig.engine->updateSettings([](VaviSettings &s) {
                         s.skipPasswordManagers = false;
                         s.excludedApps = {};
                     });
                 },
                 textCopy(u"hunter2 hunter2"_s), std::nullopt, false, {u"hunter2 hunter2"_s}},
        Scenario{"accessNotAsked", [](Rig &rig) { rig.pasteboard->setAccess(VaviPasteboardAccess::notAsked); },
                 textCopy(u"waits"_s), std::nullopt, true},
        Scenario{"accessAsk", [](Rig &rig) { rig.pasteboard->setAccess(VaviPasteboardAccess::ask); },
                 textCopy(u"waits"_s), std::nullopt, true},
        Scenario{"accessDenied", [](Rig &rig) { rig.pasteboard->setAccess(VaviPasteboardAccess::denied); },
                 textCopy(u"refused"_s), std::nullopt, false},
        Scenario{"historyClosed",
                 [](Rig &rig) {
                     VaviStore earlier(rig.store->folder(), rig.keys);
                     ASSERT_TRUE(earlier.saveNow(VaviLibrary{}).has_value());
                     rig.keys->loadFailure = VaviStoreError::keychain(-25308);
                     rig.open();
                 },
                 textCopy(u"not kept"_s), std::nullopt, false, {}, WithStore::yes},
        Scenario{"kindOff",
                 [](Rig &rig) { rig.engine->updateSettings([](VaviSettings &s) { s.keptKinds = {VaviKind::image}; }); },
                 textCopy(u"words"_s), skip(SkipCase::kindOff)},
        Scenario{"tooShort", [](Rig &rig) { rig.engine->updateSettings([](VaviSettings &s) { s.ignoresShortCopies = true; }); },
                 textCopy(u"ab"_s), skip(SkipCase::tooShort)}), testenv::caseName);

TEST(VaviEnginePollTest, ATickWithoutANewCopyReadsOnlyTheChangeCount)
{
    Rig rig;
    rig.copyAndTick(textCopy(u"one"_s));
    const int reads = rig.pasteboard->snapshotReads();
    rig.engine->capture().checkPasteboard();
    EXPECT_EQ(rig.pasteboard->snapshotReads(), reads);
    EXPECT_EQ(rig.historyTexts(), QStringList{u"one"_s});
}

// The poll runs twice a second all day: while nothing is copied, a tick reads the change count and
// nothing else, and so costs the same over an empty history as over a long one.
class VaviEngineIdleTickTest : public testing::TestWithParam<int> {};

TEST_P(VaviEngineIdleTickTest, ReadsOnlyTheChangeCountWhateverTheHistory)
{
    Rig rig(WithStore::yes);
    VaviLibrary library;
    for (int i = 0; i < GetParam(); ++i)
        library.items.append(VaviItem::make({.kind = VaviKind::text, .text = u"copy %1"_s.arg(i),
                                             .date = kit::Date{726000000.0 - i}}));
    ASSERT_TRUE(VaviStore(rig.store->folder(), rig.keys).saveNow(library).has_value());
    rig.engine->updateSettings([](VaviSettings &s) {
        s.retention = VaviRetention::unlimited;
        s.maxItems = 10000;
    });
    ASSERT_TRUE(rig.open());
    ASSERT_EQ(rig.engine->history().size(), GetParam());
    rig.copyAndTick(textCopy(u"the last copy"_s));
    rig.settle();

    constexpr int ticks = 10;
    const platform::FakePasteboard::Reads before = rig.pasteboard->reads();
    const int snapshots = rig.pasteboard->snapshotReads();
    for (int i = 0; i < ticks; ++i)
        rig.engine->capture().checkPasteboard();
    const platform::FakePasteboard::Reads after = rig.pasteboard->reads();
    EXPECT_EQ(after.changeCount - before.changeCount, ticks);
    EXPECT_EQ(after.types, before.types);
    EXPECT_EQ(after.access, before.access);
    EXPECT_EQ(rig.pasteboard->snapshotReads(), snapshots);
    EXPECT_EQ(rig.engine->history().size(), GetParam() + 1);
}

INSTANTIATE_TEST_SUITE_P(HistorySizes, VaviEngineIdleTickTest, testing::Values(0, 2000));

TEST(VaviEnginePollTest, ThePendingCopyIsCapturedOnceWhenThePermissionArrives)
{
    Rig rig;
    rig.pasteboard->setAccess(VaviPasteboardAccess::ask);
    rig.copyAndTick(textCopy(u"first"_s));
    ASSERT_TRUE(rig.engine->pending());
    rig.pasteboard->setAccess(VaviPasteboardAccess::allowed);
    rig.copyAndTick(textCopy(u"second"_s));
    EXPECT_FALSE(rig.engine->pending());
    ASSERT_EQ(rig.historyTexts(), QStringList{u"second"_s});
    EXPECT_EQ(rig.engine->history().first().timesCopied, 1);
    EXPECT_EQ(rig.engine->access(), VaviPasteboardAccess::allowed);
}

TEST(VaviEnginePollTest, CapturePendingTakesWhatIsThereAndHonoursThePause)
{
    Rig rig;
    rig.pasteboard->setAccess(VaviPasteboardAccess::notAsked);
    rig.copyAndTick(textCopy(u"waiting"_s));
    ASSERT_TRUE(rig.engine->pending());
    rig.pasteboard->setAccess(VaviPasteboardAccess::allowed);
    paused(rig);
    // No application is known for this copy, and still the pause holds.
    rig.engine->capture().capturePending();
    EXPECT_FALSE(rig.engine->pending());
    EXPECT_EQ(rig.engine->lastSkip(), skip(SkipCase::paused));
    EXPECT_TRUE(rig.historyTexts().isEmpty());

    rig.engine->updateSettings([](VaviSettings &s) { s.pausedUntil.reset(); });
    rig.engine->capture().capturePending();
    EXPECT_EQ(rig.historyTexts(), QStringList{u"waiting"_s});
    EXPECT_EQ(rig.engine->lastSkip(), std::nullopt);
}

TEST(VaviEnginePollTest, CopiesMadeWhileHeldAreNeverTaken)
{
    Rig rig;
    rig.engine->capture().setHeld(true);
    rig.copyAndTick(textCopy(u"held"_s));
    rig.engine->capture().capturePending();
    rig.engine->capture().setHeld(false);
    rig.engine->capture().checkPasteboard();
    EXPECT_TRUE(rig.historyTexts().isEmpty());
    rig.copyAndTick(textCopy(u"after"_s));
    EXPECT_EQ(rig.historyTexts(), QStringList{u"after"_s});
}

TEST(VaviEnginePollTest, TheClipboardAnnouncementRunsTheTickAtOnce)
{
    Rig rig;
    rig.copy(textCopy(u"announced"_s));
    ASSERT_TRUE(Rig::waitFor([&] { return !rig.engine->history().isEmpty(); }));
    EXPECT_EQ(rig.historyTexts(), QStringList{u"announced"_s});
}

TEST(VaviEnginePollTest, TheSameTextTwiceIsOneEntryAtTheTop)
{
    Rig rig;
    rig.copyAndTick(textCopy(u"again"_s));
    rig.copyAndTick(textCopy(u"between"_s));
    rig.copyAndTick(textCopy(u"again"_s));
    EXPECT_EQ(rig.historyTexts(), (QStringList{u"again"_s, u"between"_s}));
    EXPECT_EQ(rig.engine->history().first().timesCopied, 2);
    EXPECT_EQ(rig.engine->lastSkip(), std::nullopt);
}

TEST(VaviEnginePollTest, TheSourceApplicationNamesTheCopy)
{
    Rig rig;
    rig.front = app(u"org.gnome.Terminal"_s);
    rig.names.insert(u"org.mozilla.firefox"_s, u"Firefox"_s);
    rig.copyAndTick(textCopy(u"from the browser"_s, u"org.mozilla.firefox"_s));
    rig.copyAndTick(textCopy(u"from an unknown source"_s, u"org.example.unknown"_s));
    rig.copyAndTick(textCopy(u"from the terminal"_s));
    ASSERT_EQ(rig.engine->history().size(), 3);
    EXPECT_EQ(rig.engine->history()[2].appName, u"Firefox"_s);
    EXPECT_EQ(rig.engine->history()[1].appID, u"org.example.unknown"_s);
    EXPECT_EQ(rig.engine->history()[1].appName, u"Front"_s);
    EXPECT_EQ(rig.engine->history()[0].appID, u"org.gnome.Terminal"_s);
}

} // namespace
