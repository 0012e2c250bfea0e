#pragma once

#include "core/models/library/VaviLibraryGroup.h"
#include "core/records/VaviItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QUuid>

namespace vavi {

// The library's copies as a list view binds them: one row per copy in display order, each
// with the title of its day block so a view can draw the block headers.
class VaviLibraryItemList final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        idRole = Qt::UserRole,
        titleRole,
        kindRole,
        dateRole,
        groupRole,
        timesPastedRole,
        appNameRole,
        pinnedRole,
    };

    explicit VaviLibraryItemList(QObject *parent = nullptr);

    // Replaces every row.
    void reset(const QList<VaviLibraryGroup> &groups, const QSet<QUuid> &pinnedIDs);
    // The row of a copy, or -1.
    Q_INVOKABLE int rowOf(const QUuid &id) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // The groups are shared with the model, not copied; a row names its group and place.
    struct Row {
        qsizetype group = 0;
        qsizetype index = 0;
        bool pinned = false;
    };
    const VaviItem &itemAt(const Row &row) const { return m_groups.at(row.group).items.at(row.index); }

    QList<VaviLibraryGroup> m_groups;
    QList<Row> m_rows;
};

} // namespace vavi
