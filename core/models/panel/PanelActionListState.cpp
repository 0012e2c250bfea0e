// The panel's action list: entering it, rebuilding it as its inputs and the engine change,
// the selected action and its preview, running an action, and leaving it.
#include "core/models/panel/PanelActionListState.h"

#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/VaviPanelActions.h"
#include "core/models/panel/CopyOpening.h"
#include "core/models/panel/PanelPublish.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

using KindCase = VaviPanelAction::Kind::Case;

// Whether an action of this kind makes a text, which can be pasted or kept as a copy.
bool makesText(KindCase kind)
{
    // Three places depend on this pair of kinds: refreshPreview computes a result only for them,
    // runSelected passes `save` on only for them, and run sends the same two to runMadeText. Keep
    // this test and that switch alike when a kind is added.
    return kind == KindCase::transform || kind == KindCase::colour;
}

} // namespace

PanelActionListState::PanelActionListState(VaviEngine &engine, Outlets outlets, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_outlets(std::move(outlets))
{
}

void PanelActionListState::setActionQuery(const QString &actionQuery)
{
    // A changed query selects the first match again, even when the action selected before is still
    // listed.
    if (publish(*this, m_actionQuery, actionQuery, &PanelActionListState::actionQueryChanged))
        refresh(PanelKeepSelection::no);
}

void PanelActionListState::setActionCategory(VaviActionCategory category)
{
    if (publish(*this, m_actionCategory, category, &PanelActionListState::actionCategoryChanged))
        refresh(PanelKeepSelection::no);
}

void PanelActionListState::setSelectedActionID(const std::optional<QString> &id)
{
    if (publish(*this, m_selectedActionID, id, &PanelActionListState::selectedActionIDChanged))
        refreshPreview();
}

void PanelActionListState::setMode(VaviPanelMode mode)
{
    publish(*this, m_mode, mode, &PanelActionListState::modeChanged);
}

void PanelActionListState::setActions(QList<VaviPanelAction> actions)
{
    m_actions = std::move(actions);
    // The list model takes the new rows before the signal goes out, so a listener finds `actions`
    // and `actionList` in step.
    m_actionList.setActions(m_actions);
    Q_EMIT actionsChanged();
}

void PanelActionListState::setActionItem(std::optional<VaviItem> item)
{
    publish(*this, m_actionItem, std::move(item), &PanelActionListState::actionItemChanged);
}

void PanelActionListState::setActionPreview(std::optional<QString> preview)
{
    publish(*this, m_actionPreview, std::move(preview), &PanelActionListState::actionPreviewChanged);
}

void PanelActionListState::open(std::optional<VaviItem> item)
{
    if (!item)
        return;
    // The item and the mode come first, because refresh returns at once unless both are set, and
    // the two setters below may already call it.
    setActionItem(std::move(item));
    setMode(VaviPanelMode::actions);
    setActionQuery(QString());
    setActionCategory(VaviActionCategory::all);
    // When the query and the category were at their defaults already, neither setter rebuilds, so
    // the list of the new item depends on this call.
    refresh(PanelKeepSelection::no);
}

void PanelActionListState::refresh(PanelKeepSelection keep)
{
    if (m_mode != VaviPanelMode::actions || !m_actionItem)
        return;
    // A rename or an edit made elsewhere shows at once; a copy deleted elsewhere ends the list.
    std::optional<VaviItem> item = m_engine.item(m_actionItem->id);
    if (!item) {
        close();
        return;
    }
    // Compared first because a set is announced even for an equal value; a refresh that finds the
    // item unchanged stays silent about it.
    if (*item != *m_actionItem)
        setActionItem(item);

    const auto pinState = m_engine.boards().isPinned(item->id) ? VaviPanelActions::PinState::pinned
                                                      : VaviPanelActions::PinState::unpinned;
    const auto returnAction = m_engine.settings().panel.returnCopiesOnly ? VaviPanelActions::ReturnAction::copyOnly
                                                                         : VaviPanelActions::ReturnAction::paste;
    // The pin state, the boards, the target's name and the return setting are read anew on each
    // rebuild. The full catalogue is stored apart, so that narrowing starts from all actions and a
    // shorter query can bring some back.
    m_allActions = VaviPanelActions::list(*item, pinState, m_engine.pinboards(), m_outlets.targetName(), returnAction);
    setActions(VaviPanelActions::filter(m_allActions, m_actionCategory, m_actionQuery));

    // Looked up in the narrowed list, so an action hidden by the tab or the words counts as gone.
    const bool stillListed =
        m_selectedActionID && std::any_of(m_actions.cbegin(), m_actions.cend(), [&](const VaviPanelAction &action) {
            return action.id() == *m_selectedActionID;
        });
    if (keep == PanelKeepSelection::yes && stillListed) {
        refreshPreview();
        return;
    }
    // An empty list leaves nothing selected, which makes selectedAction and runSelected answer
    // with nothing.
    setSelectedActionID(m_actions.isEmpty() ? std::nullopt : std::optional(m_actions.constFirst().id()));
    // The setter above refreshes the preview only when the id changed. After an edit of the item
    // the first action can have the same id but another result, so the preview is computed here in
    // any case.
    refreshPreview();
}

void PanelActionListState::close()
{
    if (m_mode != VaviPanelMode::actions && !m_actionItem)
        return;
    setMode(VaviPanelMode::browse);
    setActionItem(std::nullopt);
    m_allActions.clear();
    setActions({});
    // Through their setters: the rebuilds they set off do nothing now that the mode is browse.
    setActionQuery(QString());
    setActionCategory(VaviActionCategory::all);
    setSelectedActionID(std::nullopt);
    setActionPreview(std::nullopt);
}

void PanelActionListState::refreshPreview()
{
    const std::optional<VaviPanelAction> action = selectedAction();
    // A result that cannot be made is none, which clears the preview instead of leaving that of
    // the action selected before.
    if (action && m_actionItem && makesText(action->kind.kind())) {
        setActionPreview(VaviPanelActions::result(action->kind, *m_actionItem));
        return;
    }
    // Asked first because setting none over none would still announce a change.
    if (m_actionPreview)
        setActionPreview(std::nullopt);
}

void PanelActionListState::moveSelection(int delta)
{
    // Also keeps the clamp below valid: with no actions its upper bound would be -1, under its
    // lower bound of 0.
    if (m_actions.isEmpty())
        return;
    const auto found = std::find_if(m_actions.cbegin(), m_actions.cend(), [&](const VaviPanelAction &action) {
        return m_selectedActionID && action.id() == *m_selectedActionID;
    });
    // With nothing selected this is -1, so +1 gives 0, the first action, and -1 gives -2, clamped
    // to 0. On the last of five, 4 + 1 is clamped back to 4.
    const qsizetype current = found == m_actions.cend() ? -1 : found - m_actions.cbegin();
    const qsizetype next = std::clamp<qsizetype>(current + delta, 0, m_actions.size() - 1);
    setSelectedActionID(m_actions[next].id());
}

std::optional<VaviPanelAction> PanelActionListState::selectedAction() const
{
    if (!m_selectedActionID)
        return std::nullopt;
    // An id that is no longer in the narrowed list gives none, so a stale selection cannot run.
    const auto found = std::find_if(m_actions.cbegin(), m_actions.cend(),
                                    [&](const VaviPanelAction &action) { return action.id() == *m_selectedActionID; });
    return found == m_actions.cend() ? std::nullopt : std::optional(*found);
}

PanelActionListState::Effect PanelActionListState::runSelected(SaveAsCopy save)
{
    const std::optional<VaviPanelAction> action = selectedAction();
    if (!action)
        return Effect::none();
    // For other kinds the wish to save is dropped: asking to save while `paste` is selected simply
    // pastes.
    return run(action->kind, makesText(action->kind.kind()) ? save : SaveAsCopy::no);
}

PanelActionListState::Effect PanelActionListState::run(const VaviPanelAction::Kind &kind, SaveAsCopy save)
{
    if (!m_actionItem)
        return Effect::none();
    // The copy as the engine holds it now: a window may have renamed or edited it meanwhile.
    const std::optional<VaviItem> found = m_engine.item(m_actionItem->id);
    if (!found)
        return Effect::none();
    const VaviItem item = *found;
    // Closed before the action runs, so the outlets find the panel back in browse mode. This
    // empties both action lists, so `kind` must not refer to an element of either; runSelected
    // passes the kind of its own copy of the action.
    close();

    switch (kind.kind()) {
    case KindCase::transform:
    case KindCase::colour:
        return runMadeText(kind, item, save);
    case KindCase::addToPinboard:
        return addToPinboard(kind.pinboardID(), item);
    case KindCase::paste:
        // No form is named, which leaves the choice to the outlet; `pastePlain` below asks for
        // plain text.
        return m_outlets.paste(item, std::nullopt);
    case KindCase::pastePlain:
        return m_outlets.paste(item, VaviPayload::Form::plainText);
    case KindCase::copy:
        return m_outlets.copy(item);
    case KindCase::addToStack:
        m_outlets.addToStack(item.id);
        return Effect::none();
    case KindCase::pin:
        m_outlets.togglePin(item);
        return Effect::none();
    case KindCase::delete_:
        m_outlets.remove(item);
        return Effect::none();
    case KindCase::openLink:
        // openCopyLink would also reveal the files of a file copy, so the kind is checked here to
        // keep this action to links.
        return item.kind == VaviKind::link ? openCopyLink(item) : Effect::none();
    case KindCase::showInFinder:
        return Effect::reveal(item.fileURLs());
    case KindCase::quickLook:
        // Asked of the copy just looked up, which may have become sensitive since the list was
        // built.
        return canQuickLookCopy(item) ? Effect::quickLook(item) : Effect::none();
    case KindCase::saveImage:
        return item.kind == VaviKind::image ? Effect::saveImage(item) : Effect::none();
    }
    return Effect::none();
}

PanelActionListState::Effect PanelActionListState::runMadeText(const VaviPanelAction::Kind &kind,
                                                                const VaviItem &item, SaveAsCopy save)
{
    // Computed again from the fresh copy, since close() has already cleared the preview and the
    // text may have been edited.
    const std::optional<QString> result = VaviPanelActions::result(kind, item);
    if (!result) {
        m_outlets.say(u"That doesn’t work on this copy"_s, PanelNoticeFade::stays);
        return Effect::none();
    }
    if (save == SaveAsCopy::no)
        return m_outlets.pasteText(*result);
    if (const std::optional<VaviItem> added = m_engine.edits().addText(*result, item.appID, item.appName))
        m_outlets.showAdded(added->id);
    m_outlets.say(u"Saved as a new copy"_s, PanelNoticeFade::stays);
    return Effect::none();
}

PanelActionListState::Effect PanelActionListState::addToPinboard(const std::optional<QUuid> &boardID,
                                                                  const VaviItem &item)
{
    const QList<Pinboard> boards = m_engine.pinboards();
    // Without a board id no candidate matches, so that case ends like a deleted board.
    const auto board = std::find_if(boards.cbegin(), boards.cend(),
                                    [&](const Pinboard &candidate) { return boardID && candidate.id == *boardID; });
    // A board deleted while the list was open takes nothing: adding would keep the copy in the
    // history for a board that is gone.
    if (board == boards.cend())
        return Effect::none();
    m_engine.boards().addTo(item, board->id);
    m_outlets.say(u"Added to "_s + board->name, PanelNoticeFade::stays);
    return Effect::none();
}

QString PanelActionListState::countLabel() const
{
    const qsizetype count = m_actions.size();
    const QString noun = m_actionCategory == VaviActionCategory::transform ? u"transform"_s : u"action"_s;
    // Counts the narrowed list; zero takes the plural too, as in "0 actions".
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : u"s"_s);
}

} // namespace vavi
