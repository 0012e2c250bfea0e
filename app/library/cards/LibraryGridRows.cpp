/*
 * Turns a flat list model of headers and cards into grid rows, each holding either one header or
 * up to the current number of cards. A new list, a structural change in it or a new column count
 * runs the same full rebuild, which also fills a map from list row to grid row. That map serves
 * the narrower paths: a data change is announced just for the grid rows it touches, and a request
 * to show a list row is passed on as a grid row. Card contents are not stored here but read from
 * the list when a view asks.
 */
#include "app/library/cards/LibraryGridRows.h"

#include "app/library/cards/CardPictureFacts.h"
#include "app/library/list/LibraryFileSizes.h"
#include "app/library/list/LibraryLanguages.h"
#include "app/library/list/LibraryListTexts.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "core/texts/VaviLibraryText.h"
#include "core/texts/VaviPanelText.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

LibraryGridRows::LibraryGridRows(QObject *parent) : QAbstractListModel(parent) {}

// A row of n cards needs n minimum widths, n - 1 gaps and two insets, so adding one gap makes the
// division exact. Width 800 gives (800 - 48 + 16) / 192 = 4 columns, and 799 gives 3.
int LibraryGridRows::columnsFor(double width)
{
    if (!std::isfinite(width))
        return 1;
    const double fitting = std::floor((width - 2 * sideInset + spacing) / (minimumColumn + spacing));
    // The cap keeps the cast to int defined for huge widths, as the finite check does for NaN and
    // infinity.
    return fitting < 1 ? 1 : static_cast<int>(std::min(fitting, 10'000.0));
}

void LibraryGridRows::setListModel(LibraryListModel *list)
{
    if (list == m_list)
        return;
    // The lambda below is connected with this object as its context, so this one call drops it
    // along with the slots.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    if (m_list) {
        connect(m_list, &QAbstractItemModel::modelReset, this, &LibraryGridRows::rebuild);
        connect(m_list, &QAbstractItemModel::rowsInserted, this, &LibraryGridRows::rebuild);
        connect(m_list, &QAbstractItemModel::rowsRemoved, this, &LibraryGridRows::rebuild);
        connect(m_list, &QAbstractItemModel::rowsMoved, this, &LibraryGridRows::rebuild);
        connect(m_list, &QAbstractItemModel::dataChanged, this, &LibraryGridRows::sourceChanged);
        connect(m_list, &LibraryListModel::showRequested, this, [this](int listRow) {
            const int row = gridRowOf(listRow);
            if (row >= 0)
                Q_EMIT showRequested(row);
        });
    }
    // Runs for a null list too, which empties the rows before the change is announced.
    rebuild();
    Q_EMIT listModelChanged();
}

void LibraryGridRows::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT widthChanged();
    const int columns = columnsFor(width);
    if (columns == m_columns)
        return;
    // The rebuild reads `m_columns`, so it is set first; `columnsChanged` comes last so that
    // listeners find the rows already regrouped.
    m_columns = columns;
    rebuild();
    Q_EMIT columnsChanged();
}

// With three columns, the list header, a, b, c, d, header, e becomes the rows header, abc, d,
// header, e, and the map reads 0, 1, 1, 1, 2, 3, 4.
void LibraryGridRows::rebuild()
{
    QList<Row> rows;
    QList<int> gridRowOf;
    const int count = m_list ? m_list->rowCount() : 0;
    gridRowOf.fill(-1, count);
    for (int listRow = 0; listRow < count; ++listRow) {
        const QModelIndex index = m_list->index(listRow);
        if (index.data(LibraryListModel::headerRole).toBool()) {
            rows.append(Row{.header = listRow, .cards = {}});
        } else {
            // A card opens a new row at the very start, after a header or when the last row is
            // full, so cards of two groups never share a row.
            if (rows.isEmpty() || rows.constLast().header >= 0 || rows.constLast().cards.size() >= m_columns)
                rows.append(Row{});
            rows.last().cards.append(listRow);
        }
        gridRowOf[listRow] = static_cast<int>(rows.size() - 1);
    }
    // Both members are swapped inside the reset, so views never see a row count that disagrees
    // with the map.
    beginResetModel();
    m_rows = std::move(rows);
    m_gridRowOf = std::move(gridRowOf);
    endResetModel();
}

// Grid rows never decrease along the list, so the ends of a changed span also bound the grid rows
// to announce. A span outside the map is ignored.
void LibraryGridRows::sourceChanged(const QModelIndex &from, const QModelIndex &to)
{
    if (!from.isValid() || !to.isValid())
        return;
    const int first = gridRowOf(from.row());
    const int last = gridRowOf(to.row());
    if (first < 0 || last < first)
        return;
    Q_EMIT dataChanged(index(first), index(last), {cardsRole});
}

int LibraryGridRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int LibraryGridRows::gridRowOf(int listRow) const
{
    return listRow >= 0 && listRow < m_gridRowOf.size() ? m_gridRowOf.at(listRow) : -1;
}

QVariant LibraryGridRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_list)
        return {};
    const Row &row = m_rows.at(index.row());
    // A card row is keyed by its first card, so its key changes when regrouping puts another card
    // first.
    const int keyRow = row.header >= 0 ? row.header : row.cards.value(0, -1);
    switch (role) {
    case keyRole:
        return m_list->index(keyRow).data(LibraryListModel::keyRole);
    case headerRole:
        return row.header >= 0;
    case titleRole:
        return row.header >= 0 ? m_list->index(row.header).data(LibraryListModel::titleRole) : QVariant(QString());
    case firstHeaderRole:
        return row.header >= 0 && index.row() == 0;
    case cardsRole: {
        QVariantList cards;
        for (const int listRow : row.cards)
            cards.append(card(listRow));
        return cards;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> LibraryGridRows::roleNames() const
{
    return {{keyRole, "key"_ba},
            {headerRole, "isHeader"_ba},
            {titleRole, "title"_ba},
            {firstHeaderRole, "firstHeader"_ba},
            {cardsRole, "cards"_ba}};
}

QVariantMap LibraryGridRows::card(int listRow) const
{
    if (!m_list)
        return {};
    const std::optional<vavi::VaviItem> item = m_list->itemAt(listRow);
    if (!item)
        return {};
    const LibraryListModel::Services &services = m_list->services();
    const vavi::VaviLibraryViewModel &model = services.model;
    // Language and time are read once, so the card's line and its picture are worked out from the
    // same values.
    const std::optional<vavi::VaviCodeLanguage> language = services.languages.language(*item);
    const kit::Date now = m_list->now();
    const std::optional<QUuid> selected = model.selectedID();
    return {
        {u"row"_s, listRow},
        {u"id"_s, item->id.toString(QUuid::WithoutBraces).toUpper()},
        {u"title"_s, LibraryListTexts::shownTitle(vavi::VaviPanelText::title(*item))},
        {u"line"_s, LibraryListTexts::shownTitle(vavi::VaviLibraryText::cardLine(
                         *item, language, services.fileSizes.size(*item), now, vavi::VaviLibraryText::ShowsDate::yes,
                         model.calendar(), model.locale()))},
        {u"appID"_s, item->appID.value_or(QString())},
        {u"selected"_s, selected && *selected == item->id},
        {u"pinned"_s, model.engine().boards().isPinned(item->id)},
        {u"picture"_s, CardPictureFacts::of(*item, language, now)},
    };
}

} // namespace app
