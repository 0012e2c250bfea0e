// The panel's action list: entering it, rebuilding it as its inputs and the engine change,
// the selected action's preview, and leaving it.
#include "core/models/VaviPanelModel.h"

#include "core/capture/VaviEngine.h"
#include "core/models/VaviPanelActions.h"

#include <algorithm>

namespace vavi {

// Works on a copy of the selected item, so a later move of the browse selection leaves the listed
// actions alone.
void VaviPanelModel::openActions()
{
    std::optional<VaviItem> item = selected();
    if (!item)
        return;
    setActionItem(std::move(item));
    setMode(Mode::actions);
    setActionQuery(QString());
    setActionCategory(VaviActionCategory::all);
    // The two setters above rebuild only when their value changed, and after a close both already
    // hold these defaults, so the list has to be built here.
    refreshActions(KeepSelection::no);
}

// Fetches the item afresh, builds its whole catalogue, narrows that by tab and words, then settles
// selection and preview. Outside actions mode it does nothing, so engine changes and setters may
// call it at any time.
void VaviPanelModel::refreshActions(KeepSelection keep)
{
    if (m_mode != Mode::actions || !m_actionItem)
        return;
    // A rename or an edit made elsewhere shows at once; a copy deleted elsewhere ends the list.
    std::optional<VaviItem> item = m_engine.item(m_actionItem->id);
    if (!item) {
        closeActions();
        return;
    }
    // A set announces equal values too, so without this test each keystroke in the action search
    // would announce an unchanged item.
    if (*item != *m_actionItem)
        setActionItem(item);

    const auto pinState = m_engine.isPinned(item->id) ? VaviPanelActions::PinState::pinned
                                                      : VaviPanelActions::PinState::unpinned;
    const std::optional<QString> targetName = m_target ? m_target->name : std::nullopt;
    const auto returnAction = m_engine.settings().panel.returnCopiesOnly ? VaviPanelActions::ReturnAction::copyOnly
                                                                   : VaviPanelActions::ReturnAction::paste;
    m_allActions = VaviPanelActions::list(*item, pinState, m_engine.pinboards(), targetName, returnAction);
    setActions(VaviPanelActions::filter(m_allActions, m_actionCategory, m_actionQuery));

    // Looks in the narrowed list: a selected action that the tab or words now hide counts as gone,
    // and the first remaining one is taken.
    const bool stillListed =
        m_selectedActionID && std::any_of(m_actions.cbegin(), m_actions.cend(), [&](const VaviPanelAction &action) {
            return action.id() == *m_selectedActionID;
        });
    if (keep == KeepSelection::yes && stillListed) {
        // The id is the same, but the item's content may have changed beneath it.
        refreshPreview();
        return;
    }
    setSelectedActionID(m_actions.isEmpty() ? std::nullopt : std::optional(m_actions.constFirst().id()));
    // Needed when the first action was already selected: the setter then sees no change and leaves
    // the preview as it was.
    refreshPreview();
}

void VaviPanelModel::closeActions()
{
    if (m_mode != Mode::actions && !m_actionItem)
        return;
    setMode(Mode::browse);
    setActionItem(std::nullopt);
    m_allActions.clear();
    setActions({});
    // Through their setters: the rebuilds they set off do nothing now that the mode is browse.
    setActionQuery(QString());
    setActionCategory(VaviActionCategory::all);
    setSelectedActionID(std::nullopt);
    setActionPreview(std::nullopt);
}

// With no selected id nothing matches, so the search ends at the list's end and the preview is
// cleared.
void VaviPanelModel::refreshPreview()
{
    const auto selectedAction = std::find_if(m_actions.cbegin(), m_actions.cend(), [&](const VaviPanelAction &action) {
        return m_selectedActionID && action.id() == *m_selectedActionID;
    });
    if (selectedAction != m_actions.cend() && m_actionItem) {
        const VaviPanelAction::Kind::Case kind = selectedAction->kind.kind();
        if (kind == VaviPanelAction::Kind::Case::transform || kind == VaviPanelAction::Kind::Case::colour) {
            setActionPreview(VaviPanelActions::result(selectedAction->kind, *m_actionItem));
            return;
        }
    }
    // Tested first because setting none over none would still be announced.
    if (m_actionPreview)
        setActionPreview(std::nullopt);
}

} // namespace vavi
