#pragma once

#include <QAbstractListModel>
#include <QList>

#include <algorithm>
#include <utility>

namespace vavi {

// The common part of the panel's list models: a list replaced as a whole by the panel model,
// told to the views as the smallest run of changed rows between an unchanged start and end:
// as many of its rows as the old and the new run share are told as new data in place, and
// only the rest as removed or inserted at the run's end, plus changed data for rows kept in
// place. A view then keeps its scroll position and its delegates when a copy arrives at the
// top while the panel is open, which a reset of the whole list would throw away; and a
// keystroke that finds other copies rebinds the delegates on screen to them rather than
// destroying them and making new ones, which cost several times more.
class VaviPanelListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

protected:
    // Makes `rows` equal to `next`. `key` gives a row's identity (rows with equal keys are the
    // same row, perhaps with other data); keys are unique within one list. `same` tells whether
    // a kept row's data is unchanged.
    template <typename Row, typename Key, typename Same>
    void replace(QList<Row> &rows, QList<Row> next, Key key, Same same);
};

template <typename Row, typename Key, typename Same>
void VaviPanelListModel::replace(QList<Row> &rows, QList<Row> next, Key key, Same same)
{
    // Read through constant views: both lists are usually shared (the caller keeps the old one
    // to let go of elsewhere and the new one as its own), and a writable access would copy
    // every row of them first.
    const QList<Row> &before = rows;
    const QList<Row> &after = next;
    const qsizetype oldCount = rows.size();
    const qsizetype newCount = next.size();
    const qsizetype shorter = std::min(oldCount, newCount);
    qsizetype prefix = 0;
    while (prefix < shorter && key(before[prefix]) == key(after[prefix]))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && key(before[oldCount - 1 - suffix]) == key(after[newCount - 1 - suffix]))
        ++suffix;

    // The kept rows whose data changed, in the new numbering, found before anything moves.
    QList<std::pair<qsizetype, qsizetype>> changed;
    const auto findChanged = [&](qsizetype from, qsizetype to, qsizetype oldOffset) {
        for (qsizetype i = from; i < to; ++i) {
            if (same(before[i + oldOffset], after[i]))
                continue;
            if (!changed.isEmpty() && changed.last().second == i - 1)
                changed.last().second = i;
            else
                changed.append({i, i});
        }
    };
    findChanged(0, prefix, 0);
    findChanged(newCount - suffix, newCount, oldCount - newCount);

    const qsizetype removed = oldCount - prefix - suffix;
    const qsizetype inserted = newCount - prefix - suffix;
    // The rows the two runs share are changed where they stand; the rest is removed or
    // inserted after them. A view never sees a row's data change under an announced removal or
    // insertion: the surplus is removed before the shared rows change, and the shared rows
    // change before the new ones are inserted.
    const qsizetype inPlace = std::min(removed, inserted);
    const auto changeInPlace = [&] {
        if (inPlace > 0)
            Q_EMIT dataChanged(index(static_cast<int>(prefix)), index(static_cast<int>(prefix + inPlace - 1)));
    };
    // The shorter of the two lists as it stands between the two steps, built from constant
    // views for the reason above: the start and the shared rows of `from`, then the end.
    const auto between = [&](const QList<Row> &from) {
        QList<Row> rowsBetween;
        rowsBetween.reserve(prefix + inPlace + suffix);
        rowsBetween.append(from.first(prefix + inPlace));
        rowsBetween.append(before.last(suffix));
        return rowsBetween;
    };
    if (removed > inPlace) {
        beginRemoveRows(QModelIndex(), static_cast<int>(prefix + inPlace), static_cast<int>(prefix + removed - 1));
        // Only the kept rows are copied out, rather than the removed ones erased: the old list
        // is often still shared (the caller keeps it to let go of elsewhere), and erasing from
        // it would copy every row first.
        rows = inPlace > 0 ? between(before) : std::move(next);
        endRemoveRows();
        if (inPlace > 0) {
            rows = std::move(next);
            changeInPlace();
        }
    } else if (inserted > inPlace) {
        if (inPlace > 0) {
            rows = between(after);
            changeInPlace();
        }
        // The whole new list is taken at once rather than the inserted run copied in.
        beginInsertRows(QModelIndex(), static_cast<int>(prefix + inPlace), static_cast<int>(prefix + inserted - 1));
        rows = std::move(next);
        endInsertRows();
    } else {
        rows = std::move(next);
        changeInPlace();
    }
    for (const auto &[first, last] : changed)
        Q_EMIT dataChanged(index(static_cast<int>(first)), index(static_cast<int>(last)));
}

} // namespace vavi
