#pragma once

#include "core/texts/VaviPanelRow.h"
#include "core/models/panel/VaviPanelListModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>

namespace vavi {

// The panel's rows as the list view reads them: day headers and copies with their ⌘-number
// badges. The panel model replaces the rows after every search.
class VaviPanelRowList final : public VaviPanelListModel {
    Q_OBJECT

public:
    enum Role {
        rowIDRole = Qt::UserRole + 1,
        isHeaderRole,
        // The header's title, or the copy's title as the panel shows it.
        titleRole,
        // The copy's id in upper-case 8-4-4-4-12 form; empty on a header.
        itemIDRole,
        // The copy's kind by its case name; empty on a header.
        kindRole,
        // 1 to 9 on the first nine copies; undefined elsewhere.
        numberRole,
    };

    using VaviPanelListModel::VaviPanelListModel;

    const QList<VaviPanelRow> &rows() const { return m_rows; }
    void setRows(QList<VaviPanelRow> rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<VaviPanelRow> m_rows;
};

} // namespace vavi
