#include "core/models/VaviLibraryItemList.h"

#include "core/analysis/VaviPanelText.h"
#include "core/records/VaviKind.h"
#include "kit/foundation/EnumNames.h"

using namespace Qt::StringLiterals;

namespace vavi {

VaviLibraryItemList::VaviLibraryItemList(QObject *parent) : QAbstractListModel(parent) {}

void VaviLibraryItemList::reset(const QList<VaviLibraryGroup> &groups, const QSet<QUuid> &pinnedIDs)
{
    // A refresh recomputes the whole list, so the rows are replaced as a whole.
    beginResetModel();
    m_rows.clear();
    for (const VaviLibraryGroup &group : groups) {
        for (const VaviItem &item : group.items)
            m_rows.append(Row{.item = item, .group = group.title.value_or(QString()), .pinned = pinnedIDs.contains(item.id)});
    }
    endResetModel();
}

int VaviLibraryItemList::rowOf(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).item.id == id)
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
    switch (role) {
    case idRole:
        return row.item.id;
    case Qt::DisplayRole:
    case titleRole:
        return VaviPanelText::title(row.item);
    case kindRole:
        return kit::enumName(row.item.kind);
    case dateRole:
        return row.item.date.toDateTime();
    case groupRole:
        return row.group;
    case timesPastedRole:
        return row.item.timesPasted;
    case appNameRole:
        return row.item.appName.value_or(QString());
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
