/*
 * Loads two demand items from QML into a real window and follows what the engine holds as they are
 * shown, changed, hidden and destroyed. Each item registers under its own key, and the engine
 * merges the demands into one, which the test reads back after each step.
 */
#include "kit/widgets/aiusage/qml/AIUsageDemandItem.h"
#include "kit/widgets/aiusage/qml/AIUsageQmlModule.h"

#include "tests/kit/widgets/aiusage/engine/UsageEngineRig.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

using namespace Qt::StringLiterals;

// Each item holds one key of its own, "view." and an upper-case UUID, with its policy and Codex
// wish while it is shown; a hidden item or one that goes takes its demand out, and a policy it
// cannot have is refused.
TEST(AIUsageDemandItem, HoldsItsDemandWhileShown)
{
    // Qt wants the graphics API chosen before the first window is made; software rendering needs
    // no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    UsageEngineRig rig;
    QDir().mkpath(rig.tree.path(u".codex/sessions"_s));
    rig.make({kit::AIUsageTool::codex});
    QQmlEngine engine;
    kit::AIUsageQmlModule::install(engine);
    // The snippets import the module and refer to usage by name, so both must be in place before
    // anything is loaded.
    engine.rootContext()->setContextProperty(u"usage"_s, rig.engine.get());
    QQuickWindow window;
    window.resize(200, 200);
    testenv::ViewSnippets snippets{engine, window, u"import QtQuick\nimport Pellmar.AiUsage\n"_s};
    QQuickItem *root = snippets.load(uR"(Item {
        AIUsageDemand { objectName: "limits"; engine: usage }
        AIUsageDemand { objectName: "codex"; engine: usage; tokens: 2; asksCodex: true }
    })"_s);
    ASSERT_TRUE(root);
    auto *limits = qobject_cast<kit::AIUsageDemandItem *>(testenv::ViewSnippets::child(root, u"limits"_s));
    auto *codex = qobject_cast<kit::AIUsageDemandItem *>(testenv::ViewSnippets::child(root, u"codex"_s));
    ASSERT_TRUE(limits && codex);
    EXPECT_TRUE(limits->key().startsWith(u"view."_s));
    // Five characters are cut off because that is the length of "view.".
    EXPECT_EQ(limits->key().mid(5), limits->key().mid(5).toUpper());
    EXPECT_FALSE(QUuid::fromString(limits->key().mid(5)).isNull());
    EXPECT_NE(limits->key(), codex->key());
    EXPECT_EQ(rig.engine->demandCount(), 2);
    // The merged demand takes the stronger policy and asks Codex if either item does; here both
    // come from the second item.
    EXPECT_EQ(rig.engine->combinedDemand(), (kit::AIUsageDemand{kit::AIUsageTokenPolicy::always, true}));
    rig.runDue();
    EXPECT_EQ(*rig.codexAsks, 1) << "the finished item asks once, not once per property";

    codex->setVisible(false);
    EXPECT_EQ(rig.engine->demandCount(), 1);
    EXPECT_EQ(rig.engine->combinedDemand(), kit::limitsOnlyDemand);
    // The refused value leaves the old 2 in place, which counts again once the item is shown.
    codex->setTokens(7);
    EXPECT_EQ(codex->tokens(), 2);
    codex->setVisible(true);
    limits->setTokens(1);
    EXPECT_EQ(rig.engine->combinedDemand(), (kit::AIUsageDemand{kit::AIUsageTokenPolicy::always, true}));
    // With this item down to 0, the 1 set on the other item becomes the strongest policy, while
    // the wish for Codex still stands.
    codex->setTokens(0);
    EXPECT_EQ(rig.engine->combinedDemand(), (kit::AIUsageDemand{kit::AIUsageTokenPolicy::whenLimitsUnknown, true}));

    // Neither item's own visible property changes here; hiding the window is enough to withdraw
    // both demands.
    window.hide();
    EXPECT_EQ(rig.engine->demandCount(), 0);
    window.show();
    EXPECT_EQ(rig.engine->demandCount(), 2);
    snippets.clear();
    EXPECT_EQ(rig.engine->demandCount(), 0) << "an item that goes takes its demand with it";
}
