// The panel's keys, in browse mode and in actions mode, and the operations they run on the
// selection.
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

VaviPanelModel::Effect VaviPanelModel::handle(const Key &key)
{
    setNotice(std::nullopt);
    if (mode() == Mode::actions)
        return handleInActions(key);

    const std::optional<VaviItem> current = selected();
    switch (key.kind()) {
    case KeyCase::up:
    case KeyCase::down:
        moveSelection(key.kind() == KeyCase::up ? -1 : 1);
        return Effect::none();
    case KeyCase::shiftUp:
    case KeyCase::shiftDown:
        if (selectedID()) {
            addToStack(*selectedID());
            moveSelection(key.kind() == KeyCase::shiftUp ? -1 : 1);
            if (selectedID())
                addToStack(*selectedID());
        }
        return Effect::none();
    case KeyCase::commandClick:
        if (key.itemID())
            toggleInStack(*key.itemID());
        return Effect::none();
    case KeyCase::returnKey:
    case KeyCase::shiftReturn:
        if (!stack().ids.isEmpty())
            return pasteStack();
        if (!current)
            return Effect::none();
        return paste(*current, key.kind() == KeyCase::shiftReturn ? std::optional(VaviPayload::Form::plainText)
                                                                  : std::nullopt);
    case KeyCase::commandNumber: {
        const int number = key.number().value_or(0);
        if (number < 1 || number > 9 || number > results().size())
            return Effect::none();
        return paste(results()[number - 1], std::nullopt);
    }
    case KeyCase::escape:
        if (query().isEmpty() && !timeWord())
            return Effect::close();
        setQuery(QString());
        setTimeWord(std::nullopt);
        return Effect::none();
    case KeyCase::deleteOnEmpty:
        if (timeWord())
            setTimeWord(std::nullopt);
        else if (appFilter())
            setAppFilter(std::nullopt);
        return Effect::none();
    case KeyCase::tab:
    case KeyCase::shiftTab:
        setFilter(step(filter(), kit::allCases<VaviFilter>(), key.kind() == KeyCase::tab ? 1 : -1));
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
    return Effect::none();
}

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
        // Only an action that makes a text keeps it as a new copy; any other just runs.
        return runSelectedAction(SaveAsCopy::yes);
    case KeyCase::escape:
    case KeyCase::commandK:
    case KeyCase::deleteOnEmpty:
        closeActions();
        return Effect::none();
    case KeyCase::tab:
    case KeyCase::shiftTab:
        setActionCategory(
            step(actionCategory(), kit::allCases<VaviActionCategory>(), key.kind() == KeyCase::tab ? 1 : -1));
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
        if (!actionItem())
            return Effect::none();
        return run(VaviPanelAction::Kind(actionItem()->kind == VaviKind::file ? KindCase::showInFinder
                                                                              : KindCase::openLink),
                   SaveAsCopy::no);
    case KeyCase::commandS:
        if (!actionItem() || actionItem()->kind != VaviKind::image)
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

void VaviPanelModel::togglePin(const VaviItem &item)
{
    m_engine.boards().togglePin(item);
    say(m_engine.boards().isPinned(item.id) ? pinnedNotice() : u"Unpinned"_s, NoticeFade::stays);
}

void VaviPanelModel::deleteSelected(const VaviItem &item)
{
    const std::optional<qsizetype> position = m_search.indexOf(item.id);
    m_engine.edits().forget(item.id);
    if (stack().ids.contains(item.id))
        removeFromStack(item.id);
    refresh(KeepSelection::no);
    if (position)
        m_search.selectNear(*position);
}

} // namespace vavi
