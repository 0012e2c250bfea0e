#include "core/capture/engine/CaptureLoop.h"

#include "core/capture/VaviCaptureRules.h"
#include "core/capture/VaviDetector.h"
#include "core/capture/engine/EngineTimes.h"
#include "core/records/settings/VaviSettings.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePasteboard.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

PasteboardSnapshot loopTextCopy(const QString &text, QStringList extraTypes = {})
{
    PasteboardSnapshot snapshot;
    snapshot.types = QStringList{u"public.utf8-plain-text"_s} + extraTypes;
    snapshot.string = text;
    return snapshot;
}

// A capture loop over a scripted pasteboard, whose calls into the rest of the engine are
// recorded: whether it asked for the history, what it kept and how it changed the settings.
struct LoopRig {
    LoopRig()
    {
        loop = std::make_unique<CaptureLoop>(
            CaptureLoop::Seams{.pasteboard = pasteboard, .frontApp = {}, .appName = {}, .clock = clock},
            CaptureLoop::Hooks{
                .ensureOpen =
                    [this](OpenWait wait) {
                        asked.append(wait);
                        return open;
                    },
                .canKeep = [this] { return open; },
                .keep =
                    [this](const DetectedVavi &clip) {
                        kept.append(clip.item.plainText());
                        keptClips.append(clip);
                    },
                .changeSettings = [this](const std::function<void(VaviSettings &)> &change) { change(settings); },
            },
            settings);
    }

    std::shared_ptr<platform::FakePasteboard> pasteboard = std::make_shared<platform::FakePasteboard>();
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>();
    VaviSettings settings;
    bool open = true;
    QList<OpenWait> asked;
    QStringList kept;
    QList<DetectedVavi> keptClips;
    std::unique_ptr<CaptureLoop> loop;
};

// One copy through the tick and what the loop did with it.
struct TickCase {
    const char *name;
    std::function<void(LoopRig &)> prepare;
    PasteboardSnapshot copied;
    QStringList kept;
    std::optional<VaviPrivacy::SkipCase> skipped;
    bool pending = false;
    // Whether the tick asked for the history at all.
    bool askedForHistory = true;
};

class CaptureLoopTickTest : public testing::TestWithParam<TickCase> {};

TEST_P(CaptureLoopTickTest, KeepsOrSkipsTheCopyThroughItsHooks)
{
    const TickCase &c = GetParam();
    LoopRig rig;
    if (c.prepare)
        c.prepare(rig);
    QSignalSpy willChange(rig.loop.get(), &CaptureLoop::willChange);
    rig.pasteboard->copy(c.copied);
    rig.loop->checkPasteboard();

    EXPECT_EQ(rig.kept, c.kept);
    EXPECT_EQ(rig.loop->lastSkip() ? std::optional(rig.loop->lastSkip()->kind) : std::nullopt, c.skipped);
    EXPECT_EQ(rig.loop->pending(), c.pending);
    EXPECT_EQ(rig.asked, c.askedForHistory ? QList<OpenWait>{OpenWait::respectRetry} : QList<OpenWait>{});
    // A published change is always announced first.
    EXPECT_EQ(willChange.size() > 0, c.skipped.has_value() || c.pending);
    if (!rig.loop->isHeld()) {
        // The tick has seen this change and does not look at it again.
        EXPECT_EQ(rig.loop->lastCount(), rig.pasteboard->changeCount());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureLoopTickTest,
    testing::Values(
        TickCase{"kept", {}, loopTextCopy(u"hello"_s), {u"hello"_s}},
        TickCase{"historyClosed", [](LoopRig &rig) { rig.open = false; }, loopTextCopy(u"while closed"_s)},
        TickCase{"held", [](LoopRig &rig) { rig.loop->setHeld(true); }, loopTextCopy(u"while held"_s), {},
                 std::nullopt, false, false},
        TickCase{"ownCopy", {}, loopTextCopy(u"mine"_s, {u"app.orlanthe.vavi.own"_s}), {},
                 VaviPrivacy::SkipCase::ownCopy},
        TickCase{"paused",
                 [](LoopRig &rig) { rig.loop->pauseFor(60); },
                 loopTextCopy(u"while paused"_s), {}, VaviPrivacy::SkipCase::paused},
        TickCase{"waitsForPermission",
                 [](LoopRig &rig) { rig.pasteboard->setAccess(VaviPasteboardAccess::ask); },
                 loopTextCopy(u"not yet"_s), {}, std::nullopt, true}),
    testenv::caseName);

// The pause is nothing but an end date in the settings, changed through the engine.
struct PauseCase {
    const char *name;
    std::function<void(CaptureLoop &)> act;
    std::optional<kit::Date> pausedUntil;
};

class CaptureLoopPauseTest : public testing::TestWithParam<PauseCase> {};

TEST_P(CaptureLoopPauseTest, ChangesOnlyTheEndDateOfTheSettings)
{
    LoopRig rig;
    rig.settings.pausedUntil = kit::Date{1};
    rig.pasteboard->copy(loopTextCopy(u"copied before"_s));
    GetParam().act(*rig.loop);
    EXPECT_EQ(rig.settings.pausedUntil, GetParam().pausedUntil);
    VaviSettings expected;
    expected.pausedUntil = GetParam().pausedUntil;
    EXPECT_EQ(rig.settings, expected);
    EXPECT_TRUE(rig.asked.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureLoopPauseTest,
    testing::Values(PauseCase{"untilResumed", [](CaptureLoop &loop) { loop.pause(std::nullopt); },
                              EngineTimes::distantFuture},
                    PauseCase{"forAMinute", [](CaptureLoop &loop) { loop.pauseFor(60); },
                              platform::FakeClock().now().adding(60)},
                    PauseCase{"resumed", [](CaptureLoop &loop) { loop.resume(); }, std::nullopt}),
    testenv::caseName);

TEST(CaptureLoopTest, ResumingNeverTakesWhatWasCopiedDuringThePause)
{
    LoopRig rig;
    rig.loop->pause(std::nullopt);
    rig.pasteboard->copy(loopTextCopy(u"during the pause"_s));
    rig.loop->resume();
    rig.loop->checkPasteboard();
    EXPECT_TRUE(rig.kept.isEmpty());
    EXPECT_EQ(rig.loop->lastSkip(), std::nullopt);
}

// A copy detected in the background comes back later: by then the history may have closed, or
// a pause begun, and then it is dropped without a word.
struct BackgroundCase {
    const char *name;
    bool open;
    bool paused;
    QStringList kept;
};

class CaptureLoopBackgroundTest : public testing::TestWithParam<BackgroundCase> {};

TEST_P(CaptureLoopBackgroundTest, KeepsALateCopyOnlyWhileTheHistoryCanTakeIt)
{
    LoopRig rig;
    rig.open = GetParam().open;
    if (GetParam().paused)
        rig.loop->pauseFor(60);
    DetectedVavi clip;
    clip.item.text = u"late"_s;
    rig.loop->finishBackgroundCapture(clip);
    EXPECT_EQ(rig.kept, GetParam().kept);
    EXPECT_EQ(rig.loop->lastSkip(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptureLoopBackgroundTest,
                         testing::Values(BackgroundCase{"open", true, false, {u"late"_s}},
                                         BackgroundCase{"closed", false, false, {}},
                                         BackgroundCase{"paused", true, true, {}}),
                         testenv::caseName);

// With detection in the background, a long text is detected on the worker, and a copy made
// while one is there follows it, so the history takes them in the order they were made. What
// is kept is what detection on the UI thread makes of the same copy, a one-time code after a
// long text still marked as a secret.
struct LongTextCase {
    const char *name;
    // "long" stands for a text just past the longest detected at once.
    QStringList copied;
    QStringList keptAtOnce;
};

class CaptureLoopLongTextTest : public testing::TestWithParam<LongTextCase> {};

TEST_P(CaptureLoopLongTextTest, IsDetectedOffTheUIThreadAndKeptInOrder)
{
    QString longText;
    while (longText.size() <= CaptureLoop::backgroundTextLength)
        longText += u"int value = compute(42); // a line of a long listing\n"_s;
    QStringList copied = GetParam().copied;
    std::ranges::replace(copied, u"long"_s, longText);
    LoopRig rig;
    rig.loop->setDetectsLargeCopiesInBackground(true);
    for (const QString &text : std::as_const(copied)) {
        rig.pasteboard->copy(loopTextCopy(text));
        rig.loop->checkPasteboard();
    }
    QStringList keptAtOnce = GetParam().keptAtOnce;
    std::ranges::replace(keptAtOnce, u"long"_s, longText);
    EXPECT_EQ(rig.kept, keptAtOnce);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.kept.size() == copied.size(); }, 20000));
    EXPECT_EQ(rig.kept, copied);

    const std::optional<double> lifetime = rig.settings.sensitiveLifetime;
    for (const DetectedVavi &clip : std::as_const(rig.keptClips)) {
        std::optional<DetectedVavi> expected = VaviDetector::detect(loopTextCopy(clip.item.text->toString()), rig.settings.imageLimit,
                                                                    lifetime, {}, {}, clip.item.date, clip.item.id);
        ASSERT_TRUE(expected);
        EXPECT_EQ(clip.item, VaviCaptureRules::apply(std::move(*expected), rig.settings).item);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureLoopLongTextTest,
    testing::Values(LongTextCase{"a short text is kept at once", {u"short"_s}, {u"short"_s}},
                    LongTextCase{"a long text waits for the worker", {u"long"_s}, {}},
                    LongTextCase{"a code after a long text follows it", {u"long"_s, u"482913"_s}, {}},
                    LongTextCase{"a long text after a short one", {u"short"_s, u"long"_s, u"after"_s}, {u"short"_s}}),
    testenv::caseName);

} // namespace
