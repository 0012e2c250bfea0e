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
    // same row, perhaps with other data); keys are unique within one list.
    template <typename Row, typename Key>
    void replace(QList<Row> &rows, QList<Row> next, Key key);

private:
    // Announces changed data for the rows from `first` to `last` that differ in `next`, in runs.
    template <typename Row>
    void updateKept(QList<Row> &rows, const QList<Row> &next, qsizetype first, qsizetype last);
};

template <typename Row, typename Key>
void VaviPanelListModel::replace(QList<Row> &rows, QList<Row> next, Key key)
{
    const qsizetype oldCount = rows.size();
    const qsizetype newCount = next.size();
    const qsizetype shorter = std::min(oldCount, newCount);
    qsizetype prefix = 0;
    while (prefix < shorter && key(rows[prefix]) == key(next[prefix]))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && key(rows[oldCount - 1 - suffix]) == key(next[newCount - 1 - suffix]))
        ++suffix;

    const qsizetype removed = oldCount - prefix - suffix;
    if (removed > 0) {
        beginRemoveRows(QModelIndex(), static_cast<int>(prefix), static_cast<int>(prefix + removed - 1));
        rows.remove(prefix, removed);
        endRemoveRows();
    }
    const qsizetype inserted = newCount - prefix - suffix;
    if (inserted > 0) {
        beginInsertRows(QModelIndex(), static_cast<int>(prefix), static_cast<int>(prefix + inserted - 1));
        rows.insert(prefix, inserted, Row{});
        std::copy(next.cbegin() + prefix, next.cbegin() + prefix + inserted, rows.begin() + prefix);
        endInsertRows();
    }
    updateKept(rows, next, 0, prefix - 1);
    updateKept(rows, next, newCount - suffix, newCount - 1);
    // Shares the new list's storage from here on.
    rows = std::move(next);
}

template <typename Row>
void VaviPanelListModel::updateKept(QList<Row> &rows, const QList<Row> &next, qsizetype first, qsizetype last)
{
    qsizetype runStart = -1;
    const auto flush = [&](qsizetype end) {
        if (runStart < 0)
            return;
        Q_EMIT dataChanged(index(static_cast<int>(runStart)), index(static_cast<int>(end)));
        runStart = -1;
    };
    for (qsizetype i = first; i <= last; ++i) {
        if (rows[i] == next[i]) {
            flush(i - 1);
            continue;
        }
        rows[i] = next[i];
        if (runStart < 0)
            runStart = i;
    }
    flush(last);
}

} // namespace vavi
