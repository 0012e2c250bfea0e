// The panel's actions mode: its keys, moving the selected action and running an action.
#include "core/models/VaviPanelModel.h"

#include "core/capture/VaviEngine.h"
#include "core/models/VaviPanelActions.h"

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

using KeyCase = VaviPanelKey::Case;
using KindCase = VaviPanelAction::Kind::Case;

bool makesText(KindCase kind)
{
    return kind == KindCase::transform || kind == KindCase::colour;
}

} // namespace

VaviPanelModel::Effect VaviPanelModel::handleInActions(const Key &key)
{
    const std::optional<VaviPanelAction> action = selectedAction();
    switch (key.kind()) {
    case KeyCase::up:
    case KeyCase::down:
        moveActionSelection(key.kind() == KeyCase::up ? -1 : 1);
        return Effect::none();
    case KeyCase::returnKey:
    case KeyCase::shiftReturn:
        return action ? run(action->kind, SaveAsCopy::no) : Effect::none();
    case KeyCase::commandReturn:
        if (!action)
            return Effect::none();
        return run(action->kind, makesText(action->kind.kind()) ? SaveAsCopy::yes : SaveAsCopy::no);
    case KeyCase::escape:
    case KeyCase::commandK:
    case KeyCase::deleteOnEmpty:
        closeActions();
        return Effect::none();
    case KeyCase::tab:
    case KeyCase::shiftTab:
        setActionCategory(
            step(m_actionCategory, kit::allCases<VaviActionCategory>(), key.kind() == KeyCase::tab ? 1 : -1));
        return Effect::none();
    case KeyCase::commandP:
        return run(VaviPanelAction::Kind(KindCase::pin), SaveAsCopy::no);
    case KeyCase::commandDelete:
        return run(VaviPanelAction::Kind(KindCase::delete_), SaveAsCopy::no);
    case KeyCase::commandC:
        return run(VaviPanelAction::Kind(KindCase::copy), SaveAsCopy::no);
    case KeyCase::commandY:
        return run(VaviPanelAction::Kind(KindCase::quickLook), SaveAsCopy::no);
    case KeyCase::commandO:
        if (!m_actionItem)
            return Effect::none();
        return run(VaviPanelAction::Kind(m_actionItem->kind == VaviKind::file ? KindCase::showInFinder
                                                                              : KindCase::openLink),
                   SaveAsCopy::no);
    case KeyCase::commandS:
        if (!m_actionItem || m_actionItem->kind != VaviKind::image)
            return Effect::none();
        return run(VaviPanelAction::Kind(KindCase::saveImage), SaveAsCopy::no);
    case KeyCase::commandNumber:
    case KeyCase::commandClick:
    case KeyCase::shiftUp:
    case KeyCase::shiftDown:
    case KeyCase::space:
        return Effect::none();
    }
    return Effect::none();
}

void VaviPanelModel::moveActionSelection(int delta)
{
    if (m_actions.isEmpty())
        return;
    const auto found = std::find_if(m_actions.cbegin(), m_actions.cend(), [&](const VaviPanelAction &action) {
        return m_selectedActionID && action.id() == *m_selectedActionID;
    });
    const qsizetype current = found == m_actions.cend() ? -1 : found - m_actions.cbegin();
    const qsizetype next = std::clamp<qsizetype>(current + delta, 0, m_actions.size() - 1);
    setSelectedActionID(m_actions[next].id());
}

std::optional<VaviPanelAction> VaviPanelModel::selectedAction() const
{
    if (!m_selectedActionID)
        return std::nullopt;
    const auto found = std::find_if(m_actions.cbegin(), m_actions.cend(),
                                    [&](const VaviPanelAction &action) { return action.id() == *m_selectedActionID; });
    return found == m_actions.cend() ? std::nullopt : std::optional(*found);
}

VaviPanelModel::Effect VaviPanelModel::runSelectedAction(SaveAsCopy save)
{
    const std::optional<VaviPanelAction> action = selectedAction();
    if (!action)
        return Effect::none();
    return run(action->kind, makesText(action->kind.kind()) ? save : SaveAsCopy::no);
}

VaviPanelModel::Effect VaviPanelModel::run(const VaviPanelAction::Kind &kind, SaveAsCopy save)
{
    if (!m_actionItem)
        return Effect::none();
    // The copy as the engine holds it now: a window may have renamed or edited it meanwhile.
    const std::optional<VaviItem> found = m_engine.item(m_actionItem->id);
    if (!found)
        return Effect::none();
    const VaviItem item = *found;
    closeActions();

    switch (kind.kind()) {
    case KindCase::transform:
    case KindCase::colour: {
        const std::optional<QString> result = VaviPanelActions::result(kind, item);
        if (!result) {
            say(u"That doesn’t work on this copy"_s, NoticeFade::stays);
            return Effect::none();
        }
        if (save == SaveAsCopy::no)
            return pasteText(*result);
        if (const std::optional<VaviItem> added = m_engine.addText(*result, item.appID, item.appName)) {
            refresh(KeepSelection::no);
            setSelectedID(added->id);
        }
        say(u"Saved as a new copy"_s, NoticeFade::stays);
        return Effect::none();
    }
    case KindCase::addToPinboard: {
        const std::optional<QUuid> &boardID = kind.pinboardID();
        const QList<Pinboard> boards = m_engine.pinboards();
        const auto board = std::find_if(boards.cbegin(), boards.cend(),
                                        [&](const Pinboard &candidate) { return boardID && candidate.id == *boardID; });
        // A board deleted while the list was open takes nothing: adding would keep the copy
        // in the history for a board that is gone.
        if (board == boards.cend())
            return Effect::none();
        m_engine.addToPinboard(item, board->id);
        say(u"Added to "_s + board->name, NoticeFade::stays);
        return Effect::none();
    }
    case KindCase::paste:
        return paste(item, std::nullopt);
    case KindCase::pastePlain:
        return paste(item, VaviPayload::Form::plainText);
    case KindCase::copy:
        return copy(item);
    case KindCase::addToStack:
        addToStack(item.id);
        return Effect::none();
    case KindCase::pin:
        m_engine.togglePin(item);
        say(m_engine.isPinned(item.id) ? pinnedNotice() : u"Unpinned"_s, NoticeFade::stays);
        return Effect::none();
    case KindCase::delete_:
        deleteSelected(item);
        return Effect::none();
    case KindCase::openLink:
        return item.kind == VaviKind::link ? openLink(item) : Effect::none();
    case KindCase::showInFinder:
        return Effect::reveal(item.fileURLs());
    case KindCase::quickLook:
        return canQuickLook(item) ? Effect::quickLook(item) : Effect::none();
    case KindCase::saveImage:
        return item.kind == VaviKind::image ? Effect::saveImage(item) : Effect::none();
    }
    return Effect::none();
}

QString VaviPanelModel::actionCountLabel() const
{
    const qsizetype count = m_actions.size();
    const QString noun = m_actionCategory == VaviActionCategory::transform ? u"transform"_s : u"action"_s;
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : u"s"_s);
}

} // namespace vavi
