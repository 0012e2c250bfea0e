#pragma once

#include "core/models/library/VaviLibraryApp.h"

#include <QAbstractListModel>
#include <QList>

namespace vavi {

// The sidebar's source applications as a list view binds them.
class VaviLibraryAppList final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { idRole = Qt::UserRole, nameRole, countRole };

    explicit VaviLibraryAppList(QObject *parent = nullptr);

    // Replaces the rows when the applications differ.
    void reset(const QList<VaviLibraryApp> &apps);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<VaviLibraryApp> m_apps;
};

} // namespace vavi
