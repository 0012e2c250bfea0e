/*
 * Serves the panel's actions to a list view as a flat model. A new list goes to the base model's
 * replace along with a way to identify a row and a way to compare two, and a view then reads each
 * row piece by piece through the roles.
 */
#include "core/models/panel/VaviPanelActionList.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

QVariant optionalText(const std::optional<QString> &text)
{
    // An invalid QVariant reaches QML as undefined, which a view can tell from an empty text.
    return text ? QVariant(*text) : QVariant();
}

} // namespace

void VaviPanelActionList::setActions(QList<VaviPanelAction> actions)
{
    // The identifier outlasts a change of content: the pin row stays "pin" while its title turns
    // from Pin to Unpin, and only the full comparison sees that.
    replace(m_actions, std::move(actions), [](const VaviPanelAction &action) { return action.id(); },
            std::equal_to<VaviPanelAction>());
}

int VaviPanelActionList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_actions.size());
}

QVariant VaviPanelActionList::data(const QModelIndex &index, int role) const
{
    // Turns away an index that is invalid, out of range or has a parent before its row is used on
    // the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const VaviPanelAction &action = m_actions[index.row()];
    switch (role) {
    case actionIDRole:
        return action.id();
    case kindRole:
        return kit::enumName(action.kind.kind());
    case titleRole:
    case Qt::DisplayRole:
        return action.title;
    case sectionRole:
        return action.section;
    case categoryRole:
        return kit::enumName(action.category);
    case symbolRole:
        return optionalText(action.symbol);
    case glyphRole:
        return optionalText(action.glyph);
    case shortcutRole:
        return optionalText(action.shortcut);
    case exampleRole:
        return optionalText(action.example);
    case isDestructiveRole:
        return action.isDestructive;
    default:
        return {};
    }
}

QHash<int, QByteArray> VaviPanelActionList::roleNames() const
{
    return {
        {actionIDRole, "actionID"_ba}, {kindRole, "kind"_ba},         {titleRole, "title"_ba},
        {sectionRole, "section"_ba},   {categoryRole, "category"_ba}, {symbolRole, "symbol"_ba},
        {glyphRole, "glyph"_ba},       {shortcutRole, "shortcut"_ba}, {exampleRole, "example"_ba},
        {isDestructiveRole, "isDestructive"_ba},
    };
}

} // namespace vavi
