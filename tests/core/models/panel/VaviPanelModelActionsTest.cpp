/*
 * Follows the panel's action list from opening to closing: which actions are shown, which one is
 * selected and what its preview says. Some tests drive the model directly through words,
 * categories and selection. Others change the copy behind the list through the engine and then let
 * the panel settle, since the model is expected to have followed only after that. Each test builds
 * its own rig, so no state passes from one to the next.
 */
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/PanelSearchSession.h"
#include "tests/core/models/PanelRig.h"

#include <QMetaProperty>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace paneltest;

namespace {

// Keeps the order and any duplicates, so a caller can count how often an id appears.
QStringList actionIDs(const QList<VaviPanelAction> &actions)
{
    QStringList ids;
    for (const VaviPanelAction &action : actions)
        ids.append(action.id());
    return ids;
}

// A model whose action list is open on the copy "hello world".
struct OpenActions {
    // The copy has to exist before the actions open: without a selected copy, openActions() leaves
    // the panel in browse mode.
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
    EXPECT_EQ(model.actions().mode(), VaviPanelModel::Mode::actions);
    // ASSERT, because the next line dereferences the item.
    ASSERT_TRUE(model.actions().actionItem());
    EXPECT_EQ(model.actions().actionItem()->text, u"hello world"_s);
    EXPECT_FALSE(model.actions().actions().isEmpty());
    // With no words typed and no category chosen since opening, the filtered list and the whole
    // catalogue have to be equal, order included.
    EXPECT_EQ(model.actions().actions(), model.actions().allActions());
    EXPECT_EQ(model.actions().selectedActionID(), model.actions().actions().constFirst().id());
    // Pasting has nothing to preview.
    EXPECT_FALSE(model.actions().actionPreview());
}

// The rig holds no copies, so there is nothing to select and the request is ignored without
// leaving a half-open state.
TEST(VaviPanelModel, OpeningActionsWithoutASelectedCopyDoesNothing)
{
    PanelRig panel;
    VaviPanelModel &model = panel.make();
    model.openActions();
    EXPECT_EQ(model.actions().mode(), VaviPanelModel::Mode::browse);
    EXPECT_FALSE(model.actions().actionItem());
}

TEST(VaviPanelModel, WordsThatMatchNoActionLeaveNoActionSelectionOrPreview)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    model.actions().setActionQuery(u"upper"_s);
    // Makes sure there is a preview to lose; otherwise its absence after "zebra" would prove
    // nothing.
    ASSERT_TRUE(model.actions().actionPreview());
    model.actions().setActionQuery(u"zebra"_s);
    EXPECT_TRUE(model.actions().actions().isEmpty());
    // Words narrow only actions(); allActions() keeps the catalogue, so clearing them can bring it
    // back.
    EXPECT_FALSE(model.actions().allActions().isEmpty());
    EXPECT_FALSE(model.actions().selectedActionID());
    EXPECT_FALSE(model.actions().actionPreview());
}

TEST(VaviPanelModel, ChangingTheCategorySelectsTheFirstActionEachTime)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    const QString first = model.actions().actions().constFirst().id();
    // Moves the selection to the third action, so that finding the first one selected later can't
    // come from a selection that never moved.
    model.actions().setSelectedActionID(model.actions().actions()[2].id());

    model.actions().setActionCategory(VaviActionCategory::transform);
    // Guards the loop below as well, which would pass without checking anything on an empty list.
    ASSERT_FALSE(model.actions().actions().isEmpty());
    EXPECT_EQ(model.actions().selectedActionID(), model.actions().actions().constFirst().id());
    EXPECT_TRUE(model.actions().actionPreview());
    for (const VaviPanelAction &action : model.actions().actions())
        EXPECT_EQ(action.category, VaviActionCategory::transform);

    model.actions().setActionCategory(VaviActionCategory::all);
    // The selection goes back to the first action of the whole list, neither to the third one
    // chosen earlier nor to the transform just selected.
    EXPECT_EQ(model.actions().selectedActionID(), first);
    EXPECT_FALSE(model.actions().actionPreview());
}

TEST(VaviPanelModel, OnlyTransformAndColourActionsHaveAPreview)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    // Created after opening, so it counts from a state without a preview: uppercase brings one,
    // pin takes it away, which makes two signals.
    QSignalSpy previews(&model.actions(), &PanelActionListState::actionPreviewChanged);
    model.actions().setSelectedActionID(u"transform.uppercase"_s);
    EXPECT_EQ(model.actions().actionPreview(), u"HELLO WORLD"_s);
    model.actions().setSelectedActionID(u"pin"_s);
    EXPECT_FALSE(model.actions().actionPreview());
    EXPECT_EQ(previews.count(), 2);
    // Already none: selecting another action without a preview publishes nothing more.
    model.actions().setSelectedActionID(u"copy"_s);
    EXPECT_EQ(previews.count(), 2);
}

// The list can't outlive the copy it acts on: when the engine drops that copy, the mode, the item,
// the selection, the preview and both lists have to go together.
TEST(VaviPanelModel, AnActionItemDeletedElsewhereReturnsToBrowse)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    // The id is read while the item is still there; after settling, actionItem() is empty.
    open.panel.engine().edits().forget(model.actions().actionItem()->id);
    open.panel.settle();
    EXPECT_EQ(model.actions().mode(), VaviPanelModel::Mode::browse);
    // Joined with ||, so a single one of the three left behind fails the check.
    EXPECT_FALSE(model.actions().actionItem() || model.actions().selectedActionID() || model.actions().actionPreview());
    EXPECT_TRUE(model.actions().actions().isEmpty() && model.actions().allActions().isEmpty());
}

TEST(VaviPanelModel, EmptyingTheEngineUnderAnOpenActionListReturnsToBrowse)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    open.panel.engine().edits().deleteAll();
    open.panel.rig.rig.settle();
    open.panel.settle();
    EXPECT_EQ(model.actions().mode(), VaviPanelModel::Mode::browse);
    EXPECT_TRUE(model.search().results().isEmpty());
    // The browse selection has to be cleared too, since there is no copy left for it to refer to.
    EXPECT_FALSE(model.search().selectedID() || model.actions().actionItem());
}

TEST(VaviPanelModel, AnActionItemPinnedElsewhereRebuildsTheListAndKeepsTheSelection)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    model.actions().setSelectedActionID(u"transform.uppercase"_s);
    // Looks the title up again on each call, because the list is rebuilt between the two calls and
    // an action kept from before would still hold the old title.
    const auto pinTitle = [&] {
        for (const VaviPanelAction &action : model.actions().actions()) {
            if (action.id() == u"pin"_s)
                return action.title;
        }
        return QString();
    };
    const QString before = pinTitle();

    open.panel.engine().boards().togglePin(*model.actions().actionItem());
    open.panel.settle();
    EXPECT_EQ(model.actions().mode(), VaviPanelModel::Mode::actions);
    // A different title shows that the actions were rebuilt for the pinned copy, which is what
    // makes the kept selection below worth checking.
    EXPECT_NE(pinTitle(), before);
    // The selection is held as an id, so it can still name the same action in the new list.
    EXPECT_EQ(model.actions().selectedActionID(), u"transform.uppercase"_s);
    EXPECT_EQ(model.actions().actionPreview(), u"HELLO WORLD"_s);
}

TEST(VaviPanelModel, AnActionItemEditedElsewhereShowsTheEdit)
{
    OpenActions open;
    VaviPanelModel &model = open.model();
    model.actions().setSelectedActionID(u"transform.uppercase"_s);
    open.panel.engine().edits().edit(*model.actions().actionItem(), u"edited text"_s);
    open.panel.settle();
    EXPECT_EQ(model.actions().actionItem()->text, u"edited text"_s);
    // The selected action didn't change, so the new preview can only come from the edited text.
    EXPECT_EQ(model.actions().actionPreview(), u"EDITED TEXT"_s);
}

TEST(VaviPanelModel, ClosingActionsThatAreClosedPublishesNothing)
{
    PanelRig panel;
    panel.copied(u"hello"_s);
    VaviPanelModel &model = panel.make();
    const QMetaObject &meta = *model.metaObject();
    // Held by pointer because a QSignalSpy is a QObject and can't be copied or moved as the vector
    // grows.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    // Starting at propertyOffset() leaves out inherited properties such as objectName. Properties
    // are found at run time, so one added to the model later is watched too.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        if (meta.property(i).hasNotifySignal())
            spies.push_back(std::make_unique<QSignalSpy>(&model, meta.property(i).notifySignal()));
    }
    model.actions().close();
    // The signal's name goes into the message, as the loop would otherwise not say which property
    // was announced.
    for (const auto &spy : spies)
        EXPECT_EQ(spy->count(), 0) << spy->signal().constData();
}

TEST(VaviPanelModel, TheActionListFollowsTheTargetsName)
{
    PanelRig panel;
    panel.copied(u"hello"_s);
    VaviPanelModel &model = panel.make();
    // The target is set before the actions open, so its name is known when the titles are made.
    model.opened(VaviTargetApp{.pid = 7, .bundleID = std::nullopt, .name = u"Editor"_s});
    model.openActions();
    ASSERT_FALSE(model.actions().actions().isEmpty());
    const QString title = model.actions().actions().constFirst().title;
    EXPECT_TRUE(title.contains(u"Editor"_s)) << title.toStdString();
    // Naming the target must not add a second paste action beside the usual one.
    EXPECT_EQ(actionIDs(model.actions().actions()).count(u"paste"_s), 1);
}

} // namespace
