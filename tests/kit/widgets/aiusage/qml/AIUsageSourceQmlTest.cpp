/*
 * Follows the object that hands usage data to views, from an engine that has not looked yet,
 * through its first published snapshot, to a demo that covers it and is taken away again. The
 * source reads the engine afresh for its maps and summaries, and its changed signal is counted
 * against the engine's publications.
 */
#include "kit/widgets/aiusage/qml/AIUsageSourceQml.h"

#include "tests/kit/widgets/aiusage/engine/UsageEngineRig.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;

// Views see the demo while the host shows one, else the engine's snapshot, as maps of the
// fields' names, with a summary of each installed tool in the configuration's order; they are
// told only when the engine publishes.
TEST(AIUsageSourceQml, ShowsTheCurrentSnapshotAndItsSummaries)
{
    UsageEngineRig rig;
    QDir().mkpath(rig.tree.path(u".gemini/tmp"_s));
    rig.tree.write(u".claude.json"_s, R"({"oauthAccount":{"userRateLimitTier":"claude_pro"}})");
    rig.make({kit::AIUsageTool::claude, kit::AIUsageTool::codex, kit::AIUsageTool::gemini});
    // The source works on the rig's engine and clock, so it is declared after the rig and
    // destroyed before it.
    kit::AIUsageSourceQml source(*rig.engine, rig.clock, [] { return kit::LocalCalendar::current(); });
    QSignalSpy changed(&source, &kit::AIUsageSourceQml::changed);
    EXPECT_EQ(source.current().value(u"looked"_s), false);
    EXPECT_TRUE(source.summaries().isEmpty());

    // Placing a demand does not do the work by itself; runDue lets the scheduled look happen, and
    // it publishes once.
    rig.engine->demand(u"a"_s, kit::limitsOnlyDemand);
    rig.runDue();
    EXPECT_EQ(changed.count(), 1);
    const QVariantMap current = source.current();
    EXPECT_EQ(current.value(u"looked"_s), true);
    // Codex is configured too but has nothing in this home, so it is left out and the other two
    // keep their configured order.
    EXPECT_EQ(current.value(u"installed"_s).toStringList(), (QStringList{u"claude"_s, u"gemini"_s}));
    const QVariantMap claude = current.value(u"reports"_s).toMap().value(u"claude"_s).toMap();
    EXPECT_EQ(claude.value(u"plan"_s), u"Pro"_s);
    // A field without a value arrives as an invalid variant, not as some default date.
    EXPECT_FALSE(claude.value(u"asOf"_s).isValid());
    QStringList tools;
    for (const QVariant &summary : source.summaries())
        tools.append(summary.toMap().value(u"tool"_s).toString());
    EXPECT_EQ(tools, (QStringList{u"claude"_s, u"gemini"_s}));

    kit::AIUsageSnapshot demo;
    demo.looked = true;
    demo.installed = {kit::AIUsageTool::codex};
    kit::AIUsageReport codex;
    codex.tool = kit::AIUsageTool::codex;
    kit::AIUsageLimit limit;
    limit.used = 95;
    limit.windowMinutes = 300;
    // The reset lies 600 seconds ahead on the rig's clock, the one the source was given, so the
    // outcome does not depend on the real time.
    limit.resetsAt = rig.clock.now().adding(600);
    codex.limits = {limit};
    demo.reports.insert(kit::AIUsageTool::codex, codex);
    // Setting a demo publishes at once. It replaces the whole snapshot, so Codex alone is
    // summarised although the engine did not find it installed.
    rig.engine->setDemo(demo);
    EXPECT_EQ(changed.count(), 2);
    const QVariantList summaries = source.summaries();
    ASSERT_EQ(summaries.size(), 1);
    const QVariantList rows = summaries.first().toMap().value(u"rows"_s).toList();
    ASSERT_FALSE(rows.isEmpty());
    // The 300-minute window is named "short", and 95 used puts its level at nearlyGone.
    EXPECT_EQ(rows.first().toMap().value(u"window"_s), u"short"_s);
    EXPECT_EQ(rows.first().toMap().value(u"level"_s), static_cast<int>(kit::AIUsageLevel::nearlyGone));
    const QVariantMap limitMap =
        source.current().value(u"reports"_s).toMap().value(u"codex"_s).toMap().value(u"limits"_s).toList().first().toMap();
    EXPECT_EQ(limitMap.value(u"resetsAt"_s).toDateTime(), limit.resetsAt->toDateTime());

    // The engine kept its own snapshot beneath the demo, so it is back without another look.
    rig.engine->setDemo(std::nullopt);
    EXPECT_EQ(source.current().value(u"installed"_s).toStringList(), (QStringList{u"claude"_s, u"gemini"_s}));
}
