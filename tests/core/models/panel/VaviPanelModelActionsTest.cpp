#include "tests/core/models/PanelRig.h"

#include <QMetaProperty>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace paneltest;

namespace {

QStringList actionIDs(const QList<VaviPanelAction> &actions)
{
    QStringList ids;
    for (const VaviPanelAction &action : actions)
        ids.append(action.id());
    return ids;
}

// A model whose action list is open on the copy "hello world".
struct OpenActions {
    OpenActions()
    {
        panel.copied(u"hello world"_s);
        panel.make().openActions();
    }
    VaviPanelModel &model() { return *panel.model; }

    PanelRig panel;
};

TEST(VaviPanelModel, OpeningActionsListsTheWholeCatalogueWithTheFirstSelected)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    EXPECT_EQ(model.mode(), VaviPanelModel::Mode::actions);
    ASSERT_TRUE(model.actionItem());
    EXPECT_EQ(model.actionItem()->text, u"hello world"_s);
    EXPECT_FALSE(model.actions().isEmpty());
    EXPECT_EQ(model.actions(), model.allActions());
    EXPECT_EQ(model.selectedActionID(), model.actions().constFirst().id());
    // Pasting has nothing to preview.
    EXPECT_FALSE(model.actionPreview());
}

TEST(VaviPanelModel, OpeningActionsWithoutASelectedCopyDoesNothing)
{
    PanelRig panel;
    VaviPanelModel &model = panel.make();
    model.openActions();
    EXPECT_EQ(model.mode(), VaviPanelModel::Mode::browse);
    EXPECT_FALSE(model.actionItem());
}

TEST(VaviPanelModel, WordsThatMatchNoActionLeaveNoActionSelectionOrPreview)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    model.setActionQuery(u"upper"_s);
    ASSERT_TRUE(model.actionPreview());
    model.setActionQuery(u"zebra"_s);
    EXPECT_TRUE(model.actions().isEmpty());
    EXPECT_FALSE(model.allActions().isEmpty());
    EXPECT_FALSE(model.selectedActionID());
    EXPECT_FALSE(model.actionPreview());
}

TEST(VaviPanelModel, ChangingTheCategorySelectsTheFirstActionEachTime)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    const QString first = model.actions().constFirst().id();
    model.setSelectedActionID(model.actions()[2].id());

    model.setActionCategory(VaviActionCategory::transform);
    ASSERT_FALSE(model.actions().isEmpty());
    EXPECT_EQ(model.selectedActionID(), model.actions().constFirst().id());
    EXPECT_TRUE(model.actionPreview());
    for (const VaviPanelAction &action : model.actions())
        EXPECT_EQ(action.category, VaviActionCategory::transform);

    model.setActionCategory(VaviActionCategory::all);
    EXPECT_EQ(model.selectedActionID(), first);
    EXPECT_FALSE(model.actionPreview());
}

TEST(VaviPanelModel, OnlyTransformAndColourActionsHaveAPreview)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    QSignalSpy previews(&model, &VaviPanelModel::actionPreviewChanged);
    model.setSelectedActionID(u"transform.uppercase"_s);
    EXPECT_EQ(model.actionPreview(), u"HELLO WORLD"_s);
    model.setSelectedActionID(u"pin"_s);
    EXPECT_FALSE(model.actionPreview());
    EXPECT_EQ(previews.count(), 2);
    // Already none: selecting another action without a preview publishes nothing more.
    model.setSelectedActionID(u"copy"_s);
    EXPECT_EQ(previews.count(), 2);
}

TEST(VaviPanelModel, AnActionItemDeletedElsewhereReturnsToBrowse)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    open.panel.engine().edits().forget(model.actionItem()->id);
    open.panel.settle();
    EXPECT_EQ(model.mode(), VaviPanelModel::Mode::browse);
    EXPECT_FALSE(model.actionItem() || model.selectedActionID() || model.actionPreview());
    EXPECT_TRUE(model.actions().isEmpty() && model.allActions().isEmpty());
}

TEST(VaviPanelModel, EmptyingTheEngineUnderAnOpenActionListReturnsToBrowse)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    open.panel.engine().edits().deleteAll();
    open.panel.rig.rig.settle();
    open.panel.settle();
    EXPECT_EQ(model.mode(), VaviPanelModel::Mode::browse);
    EXPECT_TRUE(model.results().isEmpty());
    EXPECT_FALSE(model.selectedID() || model.actionItem());
}

TEST(VaviPanelModel, AnActionItemPinnedElsewhereRebuildsTheListAndKeepsTheSelection)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    model.setSelectedActionID(u"transform.uppercase"_s);
    const auto pinTitle = [&] {
        for (const VaviPanelAction &action : model.actions()) {
            if (action.id() == u"pin"_s)
                return action.title;
        }
        return QString();
    };
    const QString before = pinTitle();

    open.panel.engine().boards().togglePin(*model.actionItem());
    open.panel.settle();
    EXPECT_EQ(model.mode(), VaviPanelModel::Mode::actions);
    EXPECT_NE(pinTitle(), before);
    EXPECT_EQ(model.selectedActionID(), u"transform.uppercase"_s);
    EXPECT_EQ(model.actionPreview(), u"HELLO WORLD"_s);
}

TEST(VaviPanelModel, AnActionItemEditedElsewhereShowsTheEdit)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    model.setSelectedActionID(u"transform.uppercase"_s);
    open.panel.engine().edits().edit(*model.actionItem(), u"edited text"_s);
    open.panel.settle();
    EXPECT_EQ(model.actionItem()->text, u"edited text"_s);
    EXPECT_EQ(model.actionPreview(), u"EDITED TEXT"_s);
}

TEST(VaviPanelModel, ClosingActionsThatAreClosedPublishesNothing)
{
    PanelRig panel;
    panel.copied(u"hello"_s);
    VaviPanelModel &model = panel.make();
    const QMetaObject &meta = *model.metaObject();
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        if (meta.property(i).hasNotifySignal())
            spies.push_back(std::make_unique<QSignalSpy>(&model, meta.property(i).notifySignal()));
    }
    model.closeActions();
    for (const auto &spy : spies)
        EXPECT_EQ(spy->count(), 0) << spy->signal().constData();
}

TEST(VaviPanelModel, TheActionListFollowsTheTargetsName)
{
    PanelRig panel;
    panel.copied(u"hello"_s);
    VaviPanelModel &model = panel.make();
    model.opened(VaviTargetApp{.pid = 7, .bundleID = std::nullopt, .name = u"Editor"_s});
    model.openActions();
    ASSERT_FALSE(model.actions().isEmpty());
    EXPECT_TRUE(model.actions().constFirst().title.contains(u"Editor"_s)) << model.actions().constFirst().title.toStdString();
    EXPECT_EQ(actionIDs(model.actions()).count(u"paste"_s), 1);
}

} // namespace
