#include "kit/widgets/aiusage/engine/AIUsageEngine.h"

#include "tests/kit/widgets/aiusage/engine/UsageEngineRig.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using kit::AIUsageDemand;
using kit::AIUsageTokenPolicy;
using kit::AIUsageTool;
using Event = kit::ActivitySource::Event;

namespace {

constexpr AIUsageDemand asksCodex{.tokens = AIUsageTokenPolicy::never, .asksCodex = true};

// Claude's configuration with its plan and the cached usage of a five-hour window and, when
// asked, a week, both resetting after `now`.
QByteArray claudeConfig(kit::Date now, bool withWeek, const char *tier = "claude_pro")
{
    const QByteArray fetched = QByteArray::number(qint64(now.unixSeconds() * 1000));
    const QByteArray session = QByteArray::number(qint64(now.unixSeconds()) + 3600);
    const QByteArray week = QByteArray::number(qint64(now.unixSeconds()) + 86400);
    QByteArray windows = R"("five_hour":{"utilization":10,"resets_at":)" + session + "}";
    if (withWeek)
        windows += R"(,"seven_day":{"utilization":20,"resets_at":)" + week + "}";
    return R"({"oauthAccount":{"userRateLimitTier":")" + QByteArray(tier) + R"("},"cachedUsageUtilization":{"fetchedAt":)"
        + fetched + R"(,"utilization":{)" + windows + "}}}";
}

kit::AIUsageReport codexReport(std::optional<double> asOf, QList<kit::AIUsageLimit> limits)
{
    kit::AIUsageReport report;
    report.tool = AIUsageTool::codex;
    report.source = kit::AIUsageSource::live;
    report.asOf = asOf ? std::optional(kit::Date{*asOf}) : std::nullopt;
    report.limits = std::move(limits);
    return report;
}

kit::AIUsageLimit limitResettingAt(kit::Date resetsAt, bool notStarted = false)
{
    kit::AIUsageLimit limit;
    limit.used = 30;
    limit.windowMinutes = 300;
    limit.resetsAt = resetsAt;
    limit.notStarted = notStarted;
    return limit;
}

} // namespace

// A new engine holds the starting state of every field it shows, and no counter for Codex.
TEST(AIUsageEngine, StartsEmptyAndIdle)
{
    UsageEngineRig rig;
    rig.make({AIUsageTool::claude, AIUsageTool::codex, AIUsageTool::gemini});
    const kit::AIUsageEngine &engine = *rig.engine;
    const struct {
        const char *property;
        QString value;
        QString expected;
    } rows[] = {
        {"snapshot", engine.snapshot() == kit::AIUsageSnapshot{} ? u"empty"_s : u"set"_s, u"empty"_s},
        {"demo", engine.demo() ? u"set"_s : u"none"_s, u"none"_s},
        {"demands", QString::number(engine.demandCount()), u"0"_s},
        {"generation", QString::number(engine.generation()), u"0"_s},
        {"watching", engine.isWatching() ? u"true"_s : u"false"_s, u"false"_s},
        {"slots", QString::number(engine.slotTools().size()), u"2"_s},
        {"flags and timers", rig.debugLine(0),
         u"engine demands 0 tokens never asksCodex false awake true running false tokensCheck false codexReset false"_s},
        {"watches", rig.debugLine(1), u"watching config false settings false bridge false codex false"_s},
        {"slot states", rig.debugLine(2), u"tokens claude idle watch false, gemini idle watch false"_s},
        {"counts", rig.debugLine(3), u"limits 0 tokens 0 codexAsks 0 askingCodex false demo false"_s},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.value, row.expected) << row.property;
    EXPECT_EQ(rig.scheduler.waiting(), 0);
}

// Watching and reading start with the first demand and stop with the last one and during a
// pause; the wake reads at once; the snapshot stays as it was when the engine stops.
TEST(AIUsageEngine, WatchesAndReadsOnlyWhileRunning)
{
    UsageEngineRig rig;
    rig.tree.write(u".claude.json"_s, claudeConfig(rig.clock.now(), true));
    rig.tree.write(u".claude/settings.json"_s, "{}");
    QDir().mkpath(rig.tree.path(u".codex/sessions"_s));
    QDir().mkpath(rig.tree.path(u".gemini/tmp"_s));
    rig.make({AIUsageTool::gemini, AIUsageTool::claude, AIUsageTool::codex, AIUsageTool::droid});
    rig.runDue();
    EXPECT_EQ(rig.engine->counts().limits, 0);

    rig.engine->demand(u"a"_s, kit::limitsOnlyDemand);
    rig.runDue();
    EXPECT_EQ(rig.engine->counts().limits, 1);
    const kit::AIUsageSnapshot &snapshot = rig.engine->snapshot();
    EXPECT_TRUE(snapshot.looked);
    EXPECT_EQ(snapshot.installed, (QList{AIUsageTool::gemini, AIUsageTool::claude, AIUsageTool::codex}));
    EXPECT_TRUE(snapshot.codexChecked);
    ASSERT_TRUE(snapshot.reports.contains(AIUsageTool::claude));
    EXPECT_EQ(snapshot.reports[AIUsageTool::claude].plan, u"Pro"_s);
    EXPECT_EQ(rig.debugLine(1), u"watching config true settings true bridge false codex true"_s);

    const struct {
        Event event;
        bool watching;
        int reads;
    } steps[] = {
        {Event::screenLocked, false, 1},
        {Event::screenUnlocked, true, 2},
        {Event::willSleep, false, 2},
        {Event::didWake, true, 3},
    };
    for (const auto &step : steps) {
        rig.source.send(step.event);
        rig.runDue();
        EXPECT_EQ(rig.engine->isWatching(), step.watching) << int(step.event);
        EXPECT_EQ(rig.engine->counts().limits, step.reads) << int(step.event);
        if (!step.watching) {
            EXPECT_EQ(rig.debugLine(1), u"watching config false settings false bridge false codex false"_s);
            EXPECT_EQ(rig.scheduler.waiting(), 0) << "no timer during a pause";
        }
    }

    const kit::AIUsageSnapshot before = rig.engine->snapshot();
    rig.engine->demand(u"a"_s, std::nullopt);
    EXPECT_FALSE(rig.engine->isWatching());
    EXPECT_EQ(rig.scheduler.waiting(), 0);
    EXPECT_EQ(rig.engine->snapshot(), before);
}

// Changes in a burst make one read a second after the last; changes during a read make exactly
// one more; a read whose result changes nothing publishes nothing.
TEST(AIUsageEngine, ReadsOncePerBurstAndOneMoreAfterARunningRead)
{
    UsageEngineRig rig;
    rig.tree.write(u".claude/settings.json"_s, "{}");
    rig.make({AIUsageTool::claude});
    QSignalSpy published(rig.engine.get(), &kit::AIUsageEngine::snapshotChanged);
    rig.engine->demand(u"a"_s, kit::limitsOnlyDemand);
    rig.runDue();
    ASSERT_EQ(rig.engine->counts().limits, 1);
    EXPECT_EQ(published.count(), 1);

    for (int change = 1; change <= 5; ++change) {
        rig.tree.write(u".claude/settings.json"_s, QByteArray(change, ' ') + "{}");
        rig.advance(0.2);
    }
    rig.advance(0.7);
    EXPECT_EQ(rig.engine->counts().limits, 1) << "not before a second after the last change";
    rig.advance(0.1);
    EXPECT_EQ(rig.engine->counts().limits, 2);
    EXPECT_EQ(published.count(), 1) << "the same figures are not published again";

    rig.engine->reloadLimits();
    rig.scheduler.runDue();
    ASSERT_TRUE(rig.engine->isReadingLimits());
    for (int asked = 0; asked < 3; ++asked) {
        rig.engine->reloadLimits();
        rig.scheduler.runDue();
    }
    rig.settle();
    rig.runDue();
    rig.runDue();
    EXPECT_EQ(rig.engine->counts().limits, 4);

    rig.tree.write(u".claude.json"_s, claudeConfig(rig.clock.now(), false, "claude_max_20x"));
    rig.advance(1);
    EXPECT_EQ(published.count(), 2);
}

// A result that arrives after `reset` is dropped, and the reader and counters start afresh.
TEST(AIUsageEngine, DropsWhatWasUnderWayAtReset)
{
    UsageEngineRig rig;
    QDir().mkpath(rig.tree.path(u".claude"_s));
    rig.make({AIUsageTool::claude});
    rig.engine->demand(u"a"_s, kit::limitsOnlyDemand);
    rig.scheduler.runDue();
    ASSERT_TRUE(rig.engine->isReadingLimits());
    rig.engine->reset();
    rig.settle();
    EXPECT_FALSE(rig.engine->isReadingLimits());
    EXPECT_EQ(rig.engine->snapshot(), kit::AIUsageSnapshot{});
    EXPECT_EQ(rig.engine->generation(), 1);
    EXPECT_EQ(rig.scheduler.waiting(), 0) << "reset schedules nothing";

    rig.engine->refresh();
    rig.runDue();
    EXPECT_TRUE(rig.engine->snapshot().looked);
}

// Codex is asked only when configured, found and demanded.
TEST(AIUsageEngine, AsksCodexOnlyWhenItCan)
{
    const struct {
        bool configured;
        bool found;
        AIUsageDemand demand;
        int asks;
    } rows[] = {
        {true, true, asksCodex, 1},
        {false, true, asksCodex, 0},
        {true, false, asksCodex, 0},
        {true, true, {.tokens = AIUsageTokenPolicy::always, .asksCodex = false}, 0},
    };
    for (const auto &row : rows) {
        UsageEngineRig rig;
        rig.codexFound = row.found;
        rig.make(row.configured ? QList{AIUsageTool::codex} : QList{AIUsageTool::claude});
        rig.engine->demand(u"a"_s, row.demand);
        rig.runDue();
        EXPECT_EQ(*rig.codexAsks, row.asks);
        EXPECT_EQ(rig.engine->counts().codexAsks, row.asks);
        EXPECT_EQ(rig.engine->snapshot().codexChecked, row.asks > 0) << "an answer without limits still checks";
    }
}

// One ask for many asking views, a minute between asks, again five seconds after a started
// window resets, and at once on refresh.
TEST(AIUsageEngine, SpacesCodexAsks)
{
    UsageEngineRig rig;
    QDir().mkpath(rig.tree.path(u".codex/sessions"_s));
    rig.make({AIUsageTool::codex});
    const kit::Date start = rig.clock.now();
    *rig.codexAnswer = codexReport(start.secondsSinceReference,
                                   {limitResettingAt(start.adding(100)), limitResettingAt(start.adding(10), true)});
    rig.engine->demand(u"a"_s, asksCodex);
    rig.engine->demand(u"b"_s, asksCodex);
    rig.engine->demand(u"a"_s, asksCodex);
    rig.runDue();
    EXPECT_EQ(*rig.codexAsks, 1);
    EXPECT_TRUE(rig.debugLine(0).endsWith(u"codexReset true"_s));

    const struct {
        double after;
        const char *key;
        int asks;
    } steps[] = {
        {59, "c", 1},   // within the minute
        {1, "d", 2},    // a minute on, a new asking view asks
        {1, "d", 2},    // the same view again asks nothing
        {43, nullptr, 2},
        {1, nullptr, 3}, // the started window reset at 100 s, the ask follows 5 s later
    };
    for (const auto &step : steps) {
        rig.advance(step.after);
        if (step.key)
            rig.engine->demand(QString::fromLatin1(step.key), asksCodex);
        rig.settle();
        EXPECT_EQ(*rig.codexAsks, step.asks) << rig.clock.now().secondsSince(start);
    }
    rig.engine->refresh();
    rig.runDue();
    EXPECT_EQ(*rig.codexAsks, 4) << "refresh ignores the spacing";

    for (const char *key : {"a", "b", "c", "d"})
        rig.engine->demand(QString::fromLatin1(key), kit::limitsOnlyDemand);
    EXPECT_TRUE(rig.debugLine(0).endsWith(u"codexReset false"_s));
}

// A present report with limits stays against an older candidate; a tie or a newer candidate,
// or a present report without limits, gives way.
TEST(AIUsageEngine, KeepsTheNewerCodexReport)
{
    const kit::AIUsageLimit limit = limitResettingAt(kit::Date{1000});
    const struct {
        std::optional<kit::AIUsageReport> present;
        kit::AIUsageReport candidate;
        bool candidateWins;
    } rows[] = {
        {std::nullopt, codexReport(10, {}), true},
        {codexReport(50, {}), codexReport(10, {limit}), true},
        {codexReport(50, {limit}), codexReport(10, {limit}), false},
        {codexReport(50, {limit}), codexReport(50, {}), true},
        {codexReport(50, {limit}), codexReport(60, {limit}), true},
        {codexReport(50, {limit}), codexReport(std::nullopt, {limit}), false},
        {codexReport(std::nullopt, {limit}), codexReport(std::nullopt, {limit}), true},
    };
    for (const auto &row : rows) {
        const kit::AIUsageReport kept = kit::AIUsageEngine::newerReport(row.present, row.candidate);
        EXPECT_EQ(kept == row.candidate, row.candidateWins) << (row.present ? row.present->asOf->secondsSinceReference : -1);
    }
}

// Which tools are counted, by the combined policy, by whether Claude's two windows are known
// and by what is installed; every tool counted starts from scratch.
TEST(AIUsageEngine, CountsTheToolsThePolicyNeeds)
{
    const struct {
        AIUsageTokenPolicy policy;
        bool claudeWindowsKnown;
        bool geminiInstalled;
        bool claudeCounted;
        bool geminiCounted;
    } rows[] = {
        {AIUsageTokenPolicy::never, false, true, false, false},
        {AIUsageTokenPolicy::always, true, true, true, true},
        {AIUsageTokenPolicy::whenLimitsUnknown, false, true, true, true},
        {AIUsageTokenPolicy::whenLimitsUnknown, true, true, false, true},
        {AIUsageTokenPolicy::always, false, false, true, false},
    };
    for (const auto &row : rows) {
        UsageEngineRig rig;
        rig.tree.write(u".claude.json"_s, claudeConfig(rig.clock.now(), row.claudeWindowsKnown));
        if (row.geminiInstalled)
            QDir().mkpath(rig.tree.path(u".gemini/tmp"_s));
        rig.make({AIUsageTool::claude, AIUsageTool::codex, AIUsageTool::gemini}, true);
        rig.engine->demand(u"limits"_s, kit::limitsOnlyDemand);
        rig.engine->demand(u"tokens"_s, AIUsageDemand{.tokens = row.policy, .asksCodex = false});
        rig.runDue();
        rig.runDue();
        const QString label = kit::enumName(row.policy) + (row.claudeWindowsKnown ? u" known"_s : u" unknown"_s);
        EXPECT_EQ(rig.engine->isSlotActive(AIUsageTool::claude), row.claudeCounted) << label.toStdString();
        EXPECT_EQ(rig.engine->isSlotActive(AIUsageTool::gemini), row.geminiCounted) << label.toStdString();
        QSet<AIUsageTool> counted;
        if (row.claudeCounted)
            counted.insert(AIUsageTool::claude);
        if (row.geminiCounted)
            counted.insert(AIUsageTool::gemini);
        EXPECT_EQ(rig.engine->snapshot().counted, counted) << label.toStdString();
        EXPECT_TRUE(rig.engine->snapshot().counting.isEmpty());
        for (const std::optional<QSet<QString>> &changed : rig.script->counts)
            EXPECT_FALSE(changed.has_value()) << "a slot starts with a full count";
        if (row.claudeCounted) {
            EXPECT_EQ(rig.engine->snapshot().reports[AIUsageTool::claude].tokens->week, 100);
        }
        EXPECT_EQ(rig.debugLine(0).contains(u"tokensCheck true"_s),
                  row.policy == AIUsageTokenPolicy::whenLimitsUnknown && row.claudeWindowsKnown);
    }
}

// While Claude's windows are known it is not counted; a second after the earlier one resets,
// it is.
TEST(AIUsageEngine, CountsClaudeOnceAKnownWindowResets)
{
    UsageEngineRig rig;
    rig.tree.write(u".claude.json"_s, claudeConfig(rig.clock.now(), true));
    rig.make({AIUsageTool::claude}, true);
    rig.engine->demand(u"a"_s, AIUsageDemand{.tokens = AIUsageTokenPolicy::whenLimitsUnknown, .asksCodex = false});
    rig.runDue();
    EXPECT_FALSE(rig.engine->isSlotActive(AIUsageTool::claude));
    rig.advance(3600);
    EXPECT_FALSE(rig.engine->isSlotActive(AIUsageTool::claude));
    rig.advance(1);
    EXPECT_TRUE(rig.engine->isSlotActive(AIUsageTool::claude));
    rig.runDue();
    EXPECT_TRUE(rig.engine->snapshot().counted.contains(AIUsageTool::claude));
}

// Batches of changed paths in a burst make one count, half a second after the last, with the
// union of the paths that concern the counter.
TEST(AIUsageEngine, CountsABurstOfChangesOnce)
{
    UsageEngineRig rig;
    const QString chats = rig.tree.path(u".gemini/tmp"_s);
    QDir().mkpath(chats);
    rig.make({AIUsageTool::gemini}, true);
    rig.engine->demand(u"a"_s, AIUsageDemand{.tokens = AIUsageTokenPolicy::always, .asksCodex = false});
    rig.runDue();
    rig.runDue();
    ASSERT_EQ(rig.script->counts.size(), 1);

    for (const char *name : {"a.json", "b.json", "notes.txt"}) {
        testenv::writeFile(chats + u'/' + QString::fromLatin1(name), "{}");
        rig.advance(0.1);
        rig.advance(0.1);
    }
    // The last batch of concern came at 0.3 s (the watch gathers for 0.1 s); the text file's
    // batch at 0.5 s asks for nothing.
    rig.advance(0.15);
    EXPECT_EQ(rig.script->counts.size(), 1) << "half a second after the last batch";
    rig.advance(0.1);
    ASSERT_EQ(rig.script->counts.size(), 2);
    EXPECT_EQ(rig.script->counts.last(), (QSet<QString>{chats + u"/a.json"_s, chats + u"/b.json"_s}));
    EXPECT_EQ(rig.engine->counts().tokens, 2);
}

// A count running when `reset` comes is dropped, and the counter is reset after it; one running
// when its slot stops counting is still shown, and no other count follows.
TEST(AIUsageEngine, SettlesACountThatOutlivesItsReason)
{
    for (const bool resets : {true, false}) {
        UsageEngineRig rig;
        QDir().mkpath(rig.tree.path(u".gemini/tmp"_s));
        rig.make({AIUsageTool::gemini}, true);
        rig.engine->demand(u"a"_s, AIUsageDemand{.tokens = AIUsageTokenPolicy::always, .asksCodex = false});
        rig.runDue();
        rig.script->hold = true;
        rig.scheduler.runDue();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.script->inside.load(); }, 20000));
        EXPECT_EQ(rig.engine->snapshot().counting, QSet{AIUsageTool::gemini});
        if (resets)
            rig.engine->reset();
        else
            rig.engine->demand(u"a"_s, kit::limitsOnlyDemand);
        rig.script->hold = false;
        rig.settle();
        rig.advance(1);
        EXPECT_EQ(rig.engine->snapshot().counted.contains(AIUsageTool::gemini), !resets);
        EXPECT_TRUE(rig.engine->snapshot().counting.isEmpty());
        EXPECT_EQ(rig.script->counts.size(), 1);
        rig.engine.reset();
        EXPECT_EQ(rig.script->resets, resets ? 1 : 0);
    }
}
