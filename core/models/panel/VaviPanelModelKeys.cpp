// The panel's keys, in browse mode and in actions mode, and the operations they run on the
// selection.
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/models/panel/VaviPanelModel.h"

#include "core/capture/engine/VaviEngine.h"

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

using KeyCase = VaviPanelKey::Case;
using KindCase = VaviPanelAction::Kind::Case;

} // namespace

QString VaviPanelModel::pinnedNotice()
{
    return u"Pinned, and in Pellmar Corvel too"_s;
}

// The parts are changed directly from here, and the returned effect carries only what is left for
// the caller to do, so a key that just moves the selection or edits the search returns none.
VaviPanelModel::Effect VaviPanelModel::handle(const Key &key)
{
    // Cleared before the key's own work, so that a notice said by that work, such as the one from
    // `togglePin`, is still standing when the call returns.
    setNotice(std::nullopt);
    if (m_actionState->mode() == Mode::actions)
        return handleInActions(key);

    // Held by value: deleting changes the engine and the results while the item is still in use.
    const std::optional<VaviItem> current = m_search->selected();
    switch (key.kind()) {
    case KeyCase::up:
    case KeyCase::down:
        m_search->moveSelection(key.kind() == KeyCase::up ? -1 : 1);
        return Effect::none();
    case KeyCase::shiftUp:
    case KeyCase::shiftDown:
        // Both the row left and the row reached are added. Two presses of Shift-Down from the
        // first of three rows add 1, 2, 2, 3, so `add` has to cope with an id it already holds.
        if (m_search->selectedID()) {
            m_pasteStack->add(*m_search->selectedID());
            m_search->moveSelection(key.kind() == KeyCase::shiftUp ? -1 : 1);
            if (m_search->selectedID())
                m_pasteStack->add(*m_search->selectedID());
        }
        return Effect::none();
    case KeyCase::commandClick:
        if (key.itemID())
            m_pasteStack->toggle(*key.itemID());
        return Effect::none();
    case KeyCase::returnKey:
    case KeyCase::shiftReturn:
        // A stack that holds anything wins over the selection, and Shift then makes no difference.
        if (!m_pasteStack->stack().ids.isEmpty())
            return m_pasteStack->paste();
        if (!current)
            return Effect::none();
        return paste(*current, key.kind() == KeyCase::shiftReturn ? std::optional(VaviPayload::Form::plainText)
                                                                  : std::nullopt);
    case KeyCase::commandNumber: {
        // Numbers count from 1, so 3 pastes `results()[2]` and is ignored when only two copies are
        // listed. A key without a number becomes 0 and fails the same check.
        const int number = key.number().value_or(0);
        if (number < 1 || number > 9 || number > m_search->results().size())
            return Effect::none();
        return paste(m_search->results()[number - 1], std::nullopt);
    }
    case KeyCase::escape:
        // Escape first empties the query and the time word together, and closes only when both are
        // already gone. The kind and application filters neither delay closing nor get reset here.
        if (m_search->query().isEmpty() && !m_search->timeWord())
            return Effect::close();
        m_search->setQuery(QString());
        m_search->setTimeWord(std::nullopt);
        return Effect::none();
    case KeyCase::deleteOnEmpty:
        // One press drops one token, the time word before the application filter. The kind filter
        // stays.
        if (m_search->timeWord())
            m_search->setTimeWord(std::nullopt);
        else if (m_search->appFilter())
            m_search->setAppFilter(std::nullopt);
        return Effect::none();
    case KeyCase::tab:
    case KeyCase::shiftTab:
        // `step` wraps: in a list of four, Shift-Tab on the first gives (0 - 1) % 4 + 4 = 3, the
        // last.
        m_search->setFilter(
            step(m_search->filter(), kit::allCases<VaviFilter>(), key.kind() == KeyCase::tab ? 1 : -1));
        return Effect::none();
    case KeyCase::commandK:
        openActions();
        return Effect::none();
    case KeyCase::commandO:
        return current ? openLink(*current) : Effect::none();
    case KeyCase::commandS:
        return current && current->kind == VaviKind::image ? Effect::saveImage(*current) : Effect::none();
    case KeyCase::space:
    case KeyCase::commandY:
        return current && canQuickLook(*current) ? Effect::quickLook(*current) : Effect::none();
    case KeyCase::commandP:
        if (current)
            togglePin(*current);
        return Effect::none();
    case KeyCase::commandC:
        return current ? copy(*current) : Effect::none();
    case KeyCase::commandDelete:
        if (current)
            deleteSelected(*current);
        return Effect::none();
    case KeyCase::commandReturn:
        return Effect::none();
    }
    // The switch has no default, so a compiler that checks enum switches can point out a newly
    // added key.
    return Effect::none();
}

// Return runs the selected action, while the Command shortcuts run a fixed one whichever row is
// selected.
VaviPanelModel::Effect VaviPanelModel::handleInActions(const Key &key)
{
    const std::optional<VaviPanelAction> action = m_actionState->selectedAction();
    switch (key.kind()) {
    case KeyCase::up:
    case KeyCase::down:
        m_actionState->moveSelection(key.kind() == KeyCase::up ? -1 : 1);
        return Effect::none();
    case KeyCase::returnKey:
    case KeyCase::shiftReturn:
        return action ? m_actionState->run(action->kind, SaveAsCopy::no) : Effect::none();
    case KeyCase::commandReturn:
        // Only an action that makes a text keeps it as a new copy; any other just runs.
        return m_actionState->runSelected(SaveAsCopy::yes);
    case KeyCase::escape:
    case KeyCase::commandK:
    case KeyCase::deleteOnEmpty:
        // Only the action list is closed: the effect is none rather than close, and the search
        // stays as it was.
        m_actionState->close();
        return Effect::none();
    case KeyCase::tab:
    case KeyCase::shiftTab:
        m_actionState->setActionCategory(step(m_actionState->actionCategory(), kit::allCases<VaviActionCategory>(),
                                             key.kind() == KeyCase::tab ? 1 : -1));
        return Effect::none();
    case KeyCase::commandP:
        return m_actionState->run(VaviPanelAction::Kind(KindCase::pin), SaveAsCopy::no);
    case KeyCase::commandDelete:
        return m_actionState->run(VaviPanelAction::Kind(KindCase::delete_), SaveAsCopy::no);
    case KeyCase::commandC:
        return m_actionState->run(VaviPanelAction::Kind(KindCase::copy), SaveAsCopy::no);
    case KeyCase::commandY:
        return m_actionState->run(VaviPanelAction::Kind(KindCase::quickLook), SaveAsCopy::no);
    case KeyCase::commandO:
        // The copy's kind picks the action, so there must be a copy to ask. Every kind but a file
        // goes to `openLink`.
        if (!m_actionState->actionItem())
            return Effect::none();
        return m_actionState->run(VaviPanelAction::Kind(m_actionState->actionItem()->kind == VaviKind::file
                                                           ? KindCase::showInFinder
                                                           : KindCase::openLink),
                                 SaveAsCopy::no);
    case KeyCase::commandS:
        if (!m_actionState->actionItem() || m_actionState->actionItem()->kind != VaviKind::image)
            return Effect::none();
        return m_actionState->run(VaviPanelAction::Kind(KindCase::saveImage), SaveAsCopy::no);
    case KeyCase::commandNumber:
    case KeyCase::commandClick:
    case KeyCase::shiftUp:
    case KeyCase::shiftDown:
    // Space previews a copy in browse mode only; here Command-Y does.
    case KeyCase::space:
        return Effect::none();
    }
    return Effect::none();
}

void VaviPanelModel::togglePin(const VaviItem &item)
{
    m_engine.boards().togglePin(item);
    // Asked after the toggle, so the notice tells the state the engine ended in.
    say(m_engine.boards().isPinned(item.id) ? pinnedNotice() : u"Unpinned"_s, NoticeFade::stays);
}

// `item` is still read after the engine forgets the copy, so it must not refer into the engine's
// own lists.
void VaviPanelModel::deleteSelected(const VaviItem &item)
{
    // Taken first, because the id is no longer listed after the refresh. Deleting position 2 then
    // selects near 2, where the copy from position 3 now stands.
    const std::optional<qsizetype> position = m_search->indexOf(item.id);
    m_engine.edits().forget(item.id);
    if (m_pasteStack->stack().ids.contains(item.id))
        m_pasteStack->remove(item.id);
    // Refreshed at once rather than left to the queued `followEngine`, since `selectNear` needs
    // the list without the copy. If the copy was not listed, the first row stays selected.
    m_search->refresh(KeepSelection::no);
    if (position)
        m_search->selectNear(*position);
}

} // namespace vavi
