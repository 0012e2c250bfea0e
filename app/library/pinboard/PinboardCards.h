#pragma once

#include "app/library/cards/LibraryGridRows.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace app {

class LibraryListModel;

// A pinboard page's cards over the library's list model, one row per copy in the board's own
// order. A card carries what the grid's cards carry, with the board's short line (no time). When
// the list changes by one copy taking another place, as each step of a drag does, the rows say
// so as a move, so the grid animates the card to its new place instead of redrawing them all.
// Main thread only.
class PinboardCards : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::LibraryListModel *listModel READ listModel WRITE setListModel NOTIFY listModelChanged)

public:
    static constexpr double sideInset = 24;
    static constexpr double spacing = 16;
    static constexpr double minimumColumn = 210;
    static constexpr double maximumColumn = 320;

    enum Role {
        cardRole = Qt::UserRole, // a map, as LibraryGridRows::card gives it
        copyIDRole,
    };

    explicit PinboardCards(QObject *parent = nullptr);

    // The columns across a page of width `width` (side insets included): as many of the least
    // width as fit, never fewer than one.
    Q_INVOKABLE static int columnsFor(double width);

    LibraryListModel *listModel() const { return m_list; }
    void setListModel(LibraryListModel *list);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void listModelChanged();

private:
    void rebuild();
    // Says the change from the old ids to `ids` as one move, when one move makes it.
    bool moveTo(const QStringList &ids, const QList<int> &rows);
    QVariantMap card(int listRow) const;

    QPointer<LibraryListModel> m_list;
    // Reads the cards as the grid draws them.
    LibraryGridRows m_grid;
    QStringList m_ids;
    QList<int> m_rows; // the list row of each card
};

} // namespace app
