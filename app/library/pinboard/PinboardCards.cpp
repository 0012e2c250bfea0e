/*
 * Shows the list model's copies as a flat run of cards, leaving out its header rows. Two parallel
 * lists hold the state: each card's copy id and the list row it is read from. Structural changes
 * in the list run the rebuild, which compares the ids and announces a data change, a single move
 * or a reset. Card contents are not kept but worked out from the list row whenever a view asks.
 */
#include "app/library/pinboard/PinboardCards.h"

#include "app/library/list/LibraryFileSizes.h"
#include "app/library/list/LibraryLanguages.h"
#include "app/library/list/LibraryListModel.h"
#include "app/library/list/LibraryListTexts.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "core/texts/VaviLibraryText.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

PinboardCards::PinboardCards(QObject *parent) : QAbstractListModel(parent) {}

int PinboardCards::columnsFor(double width)
{
    if (!std::isfinite(width))
        return 1;
    // n columns take n minimums, n - 1 gaps and two insets, so adding one gap to the width makes
    // the division even. If the minimum were 200, the gap 10 and the inset 20, a width of 660
    // would give 630 / 210 = 3.
    const double fitting = std::floor((width - 2 * sideInset + spacing) / (minimumColumn + spacing));
    return fitting < 1 ? 1 : static_cast<int>(std::min(fitting, 10'000.0));
}

void PinboardCards::setListModel(LibraryListModel *list)
{
    if (list == m_list)
        return;
    // Must come before the pointer changes, or the old list would go on triggering rebuilds here.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    m_grid.setListModel(list);
    if (m_list) {
        connect(m_list, &QAbstractItemModel::modelReset, this, &PinboardCards::rebuild);
        connect(m_list, &QAbstractItemModel::rowsInserted, this, &PinboardCards::rebuild);
        connect(m_list, &QAbstractItemModel::rowsRemoved, this, &PinboardCards::rebuild);
        connect(m_list, &QAbstractItemModel::rowsMoved, this, &PinboardCards::rebuild);
        connect(m_list, &QAbstractItemModel::dataChanged, this, [this] {
            // With no cards the last index would be row -1, which is not valid.
            if (!m_ids.isEmpty())
                Q_EMIT dataChanged(index(0), index(static_cast<int>(m_ids.size()) - 1), {cardRole});
        });
    }
    // Emptied first so the rebuild never matches the new list's ids against rows of the old one.
    beginResetModel();
    m_ids.clear();
    m_rows.clear();
    endResetModel();
    rebuild();
    Q_EMIT listModelChanged();
}

void PinboardCards::rebuild()
{
    QStringList ids;
    QList<int> rows;
    const int count = m_list ? m_list->rowCount() : 0;
    for (int listRow = 0; listRow < count; ++listRow) {
        const QModelIndex at = m_list->index(listRow);
        if (at.data(LibraryListModel::headerRole).toBool())
            continue;
        ids.append(at.data(LibraryListModel::copyIDRole).toString());
        rows.append(listRow);
    }
    if (ids == m_ids) {
        // Equal ids can still sit on other list rows: a header inserted between two copies shifts
        // the second from row 2 to 3.
        m_rows = rows;
    } else if (!moveTo(ids, rows)) {
        beginResetModel();
        m_ids = ids;
        m_rows = rows;
        endResetModel();
        return;
    }
    // The cards' list rows and selection may have changed with the list.
    if (!m_ids.isEmpty())
        Q_EMIT dataChanged(index(0), index(static_cast<int>(m_ids.size()) - 1));
}

// Tries to explain the change as one card moved, and returns false with nothing changed otherwise.
// The ids must differ from the current ones, since with equal lists the search for the first
// difference would run past the end.
bool PinboardCards::moveTo(const QStringList &ids, const QList<int> &rows)
{
    if (ids.size() != m_ids.size())
        return false;
    qsizetype first = 0;
    while (first < ids.size() && ids.at(first) == m_ids.at(first))
        ++first;
    // Either the old card at the first difference went further on, or the new one came from
    // further on.
    for (const auto &[from, to] : {std::pair{first, ids.indexOf(m_ids.at(first))},
                                   std::pair{m_ids.indexOf(ids.at(first)), first}}) {
        // An id missing from the other list means a copy was replaced, not moved.
        if (from < 0 || to < 0)
            continue;
        QStringList moved = m_ids;
        moved.move(from, to);
        if (moved != ids)
            continue;
        // Qt counts the destination before the row is taken out, so a move down from 0 to 3 is
        // announced as 4, while a move up keeps its target.
        const int destination = static_cast<int>(to > from ? to + 1 : to);
        beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, destination);
        m_ids = ids;
        m_rows = rows;
        endMoveRows();
        return true;
    }
    return false;
}

int PinboardCards::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_ids.size());
}

// Takes a row of the list, not a card's position. A row without a copy gets the grid's card with
// no line added.
QVariantMap PinboardCards::card(int listRow) const
{
    QVariantMap card = m_grid.card(listRow);
    const std::optional<vavi::VaviItem> item = m_list ? m_list->itemAt(listRow) : std::nullopt;
    if (!item)
        return card;
    const LibraryListModel::Services &services = m_list->services();
    card.insert(u"line"_s, LibraryListTexts::shownTitle(vavi::VaviLibraryText::cardLine(
                               *item, services.languages.language(*item), services.fileSizes.size(*item),
                               m_list->now(), vavi::VaviLibraryText::ShowsDate::no, services.model.calendar(),
                               services.model.locale())));
    return card;
}

QVariant PinboardCards::data(const QModelIndex &index, int role) const
{
    // Past this check the row is in range for both lists, which always change together.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_list)
        return {};
    switch (role) {
    case cardRole:
        return card(m_rows.at(index.row()));
    case copyIDRole:
        return m_ids.at(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> PinboardCards::roleNames() const
{
    return {{cardRole, "card"_ba}, {copyIDRole, "copyID"_ba}};
}

} // namespace app
