#pragma once

#include "app/library/list/LibraryListModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace app {

// The grid page's rows over the library's list model: a header row for each titled day group,
// then the group's copies in rows of `columns` cards. Each card carries everything it draws and
// the list row its gestures go to. The rows are rebuilt only when the column count or the
// list's rows change; a change of a copy's look (selection, pin, size) reaches only the grid
// rows that hold it. Main thread only.
class LibraryGridRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(app::LibraryListModel *listModel READ listModel WRITE setListModel NOTIFY listModelChanged)
    // The laid-out width of the grid, its side insets included.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int columns READ columns NOTIFY columnsChanged)

public:
    static constexpr double sideInset = 24;
    static constexpr double spacing = 16;
    static constexpr double minimumColumn = 176;
    static constexpr double maximumColumn = 280;

    enum Role {
        keyRole = Qt::UserRole, // a header's list key, or the list key of the row's first card
        headerRole,
        titleRole,      // a header's title
        firstHeaderRole, // the first header of the page, which has less room above it
        cardsRole,      // the row's cards, each a map (see `card`)
    };

    explicit LibraryGridRows(QObject *parent = nullptr);

    // The cards across a grid of width `width` (side insets included): as many columns of the
    // least width as fit, never fewer than one.
    static int columnsFor(double width);

    LibraryListModel *listModel() const { return m_list; }
    void setListModel(LibraryListModel *list);
    double width() const { return m_width; }
    void setWidth(double width);
    int columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The grid row that holds the list row's card, or -1.
    Q_INVOKABLE int gridRowOf(int listRow) const;
    // What the card of list row `listRow` draws: {row, id, title, line, appID, selected, pinned,
    // picture}; empty for a header or a row out of range.
    Q_INVOKABLE QVariantMap card(int listRow) const;

Q_SIGNALS:
    void listModelChanged();
    void widthChanged();
    void columnsChanged();
    // The list asks for the selection to be brought into view: grid row `row`.
    void showRequested(int row);

private:
    struct Row {
        int header = -1; // the list row of the header, or -1
        QList<int> cards; // the list rows of the cards
    };

    void rebuild();
    void sourceChanged(const QModelIndex &from, const QModelIndex &to);

    QPointer<LibraryListModel> m_list;
    double m_width = 0;
    int m_columns = 1;
    QList<Row> m_rows;
    QList<int> m_gridRowOf; // per list row
};

} // namespace app
