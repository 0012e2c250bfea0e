#pragma once

#include "core/models/panel/VaviPanelAction.h"
#include "core/models/panel/VaviPanelListModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>

namespace vavi {

// The rows of the panel's action list as the list view reads them, after the category tab and
// the typed words have narrowed them.
class VaviPanelActionList final : public VaviPanelListModel {
    Q_OBJECT

public:
    enum Role {
        actionIDRole = Qt::UserRole + 1,
        // The kind by its case name ("transform", "delete").
        kindRole,
        titleRole,
        sectionRole,
        // The tab by its case name.
        categoryRole,
        // Undefined where the action has none.
        symbolRole,
        glyphRole,
        shortcutRole,
        exampleRole,
        isDestructiveRole,
    };

    using VaviPanelListModel::VaviPanelListModel;

    const QList<VaviPanelAction> &actions() const { return m_actions; }
    void setActions(QList<VaviPanelAction> actions);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<VaviPanelAction> m_actions;
};

} // namespace vavi
