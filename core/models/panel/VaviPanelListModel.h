#pragma once

#include <QAbstractListModel>
#include <QList>

#include <algorithm>
#include <utility>

namespace vavi {

// The common part of the panel's list models: a list replaced as a whole by the panel model,
// told to the views as the smallest run of removed and inserted rows between an unchanged
// start and end, plus changed data for rows kept in place. A view then keeps its scroll
// position and its delegates when a copy arrives at the top while the panel is open, which a
// reset of the whole list would throw away.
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
    if (removed > 0) {
        beginRemoveRows(QModelIndex(), static_cast<int>(prefix), static_cast<int>(prefix + removed - 1));
        // The kept rows are copied out rather than the removed ones erased: the old list is often
        // still shared (the caller keeps it to let go of elsewhere), and erasing from it would
        // copy every row first.
        QList<Row> kept;
        kept.reserve(prefix + suffix);
        kept.append(before.first(prefix));
        kept.append(before.last(suffix));
        rows = std::move(kept);
        endRemoveRows();
    }
    const qsizetype inserted = newCount - prefix - suffix;
    if (inserted > 0) {
        // The whole new list is taken at once rather than the inserted run copied in: the kept
        // rows' new data is announced just below.
        beginInsertRows(QModelIndex(), static_cast<int>(prefix), static_cast<int>(prefix + inserted - 1));
        rows = std::move(next);
        endInsertRows();
    } else {
        rows = std::move(next);
    }
    for (const auto &[first, last] : changed)
        Q_EMIT dataChanged(index(static_cast<int>(first)), index(static_cast<int>(last)));
}

} // namespace vavi
