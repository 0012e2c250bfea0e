/*
 * Feeds the sidebar's applications to a view as a flat list: `reset` swaps the whole list in, and
 * the view reads it back by role.
 */
#include "core/models/library/VaviLibraryAppList.h"

using namespace Qt::StringLiterals;

namespace vavi {

VaviLibraryAppList::VaviLibraryAppList(QObject *parent) : QAbstractListModel(parent) {}

void VaviLibraryAppList::reset(const QList<VaviLibraryApp> &apps)
{
    // Most refreshes leave the applications as they were; a view then keeps its rows.
    if (apps == m_apps)
        return;
    // The list may change only between the begin and end calls, or attached views would hold stale
    // rows.
    beginResetModel();
    m_apps = apps;
    endResetModel();
}

int VaviLibraryAppList::rowCount(const QModelIndex &parent) const
{
    // Rows exist only under the root; a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_apps.size());
}

QVariant VaviLibraryAppList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const VaviLibraryApp &app = m_apps.at(index.row());
    switch (role) {
    case idRole:
        return app.id;
    case Qt::DisplayRole:
    case nameRole:
        return app.name;
    case countRole:
        return app.count;
    default:
        return {};
    }
}

QHash<int, QByteArray> VaviLibraryAppList::roleNames() const
{
    return {{idRole, "appID"_ba}, {nameRole, "name"_ba}, {countRole, "count"_ba}};
}

} // namespace vavi
