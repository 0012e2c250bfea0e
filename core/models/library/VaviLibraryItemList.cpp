/*
 * Flattens the library's day blocks into one run of rows for a list view. `reset` stores the
 * groups and builds a small row for each copy, and `data` follows that row back to the copy and
 * its block title. Rows are positions in the stored groups, so the two must be replaced together.
 */
#include "core/models/library/VaviLibraryItemList.h"

#include "core/texts/VaviPanelText.h"
#include "core/records/VaviKind.h"
#include "kit/foundation/EnumNames.h"

using namespace Qt::StringLiterals;

namespace vavi {

VaviLibraryItemList::VaviLibraryItemList(QObject *parent) : QAbstractListModel(parent) {}

void VaviLibraryItemList::reset(const QList<VaviLibraryGroup> &groups, const QSet<QUuid> &pinnedIDs)
{
    // A refresh recomputes the whole list, so the rows are replaced as a whole.
    beginResetModel();
    m_groups = groups;
    m_rows.clear();
    // With blocks of 2 and 3 copies, row 3 is group 1, index 1. An empty block gives no row. The
    // pinned flag is fixed here, so a later pin or unpin shows only after another reset.
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        const VaviItemSlice &items = m_groups.at(g).items;
        for (qsizetype i = 0; i < items.size(); ++i)
            m_rows.append(Row{.group = g, .index = i, .pinned = pinnedIDs.contains(items.at(i).id)});
    }
    endResetModel();
}

int VaviLibraryItemList::rowOf(const QUuid &id) const
{
    // Searches row by row, so the cost grows with the list; the result holds until the next reset.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (itemAt(m_rows.at(i)).id == id)
            return static_cast<int>(i);
    }
    return -1;
}

int VaviLibraryItemList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant VaviLibraryItemList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const VaviItem &item = itemAt(row);
    switch (role) {
    case idRole:
        return item.id;
    case Qt::DisplayRole:
    case titleRole:
        return VaviPanelText::title(item);
    case kindRole:
        return kit::enumName(item.kind);
    case dateRole:
        return item.date.toDateTime();
    case groupRole:
        // The untitled block gives an empty string, not its "copies" id.
        return m_groups.at(row.group).title.value_or(QString());
    case timesPastedRole:
        return item.timesPasted;
    case appNameRole:
        return item.appName.value_or(QString());
    case pinnedRole:
        return row.pinned;
    default:
        return {};
    }
}

QHash<int, QByteArray> VaviLibraryItemList::roleNames() const
{
    return {{idRole, "copyID"_ba},          {titleRole, "title"_ba},     {kindRole, "kind"_ba},
            {dateRole, "date"_ba},          {groupRole, "group"_ba},     {timesPastedRole, "timesPasted"_ba},
            {appNameRole, "appName"_ba},    {pinnedRole, "pinned"_ba}};
}

} // namespace vavi
