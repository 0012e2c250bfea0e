#include "core/models/panel/VaviPanelRowList.h"

#include "core/texts/VaviPanelText.h"
#include "kit/foundation/EnumNames.h"
#include "kit/foundation/UuidText.h"

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

// A row's identity: its group for a header, its copy's id otherwise. Comparing these is
// cheaper than comparing the text ids of thousands of rows on every keystroke.
struct RowKey {
    std::optional<VaviRowGroup> group;
    const VaviItem *item = nullptr;

    // Rows of two searches of the same held history point at the same copies, so most rows
    // compare equal without reading their copies' ids: a copy is seldom near its row, and
    // reading every id missed the cache for most of the time a keystroke's list was compared.
    friend bool operator==(const RowKey &a, const RowKey &b)
    {
        if (a.group || b.group)
            return a.group == b.group;
        return a.item == b.item || a.item->id == b.item->id;
    }
};

RowKey keyOf(const VaviPanelRow &row)
{
    if (const auto *group = std::get_if<VaviRowGroup>(&row.content))
        return {.group = *group, .item = nullptr};
    return {.group = std::nullopt, .item = &std::get<VaviPanelRow::Item>(row.content).item.get()};
}

bool sameRow(const VaviPanelRow &a, const VaviPanelRow &b)
{
    const auto *itemA = std::get_if<VaviPanelRow::Item>(&a.content);
    const auto *itemB = std::get_if<VaviPanelRow::Item>(&b.content);
    if (!itemA || !itemB)
        return a == b;
    // Rows of two searches of the same held history share their copies: the same copy is
    // the same without a look at its fields, and copies of one copy share their texts and
    // packed rich forms, which compare equal without being read.
    return itemA->number == itemB->number &&
           (&itemA->item.get() == &itemB->item.get() || itemA->item.get() == itemB->item.get());
}

} // namespace

void VaviPanelRowList::setRows(QList<VaviPanelRow> rows)
{
    replace(m_rows, std::move(rows), keyOf, sameRow);
}

int VaviPanelRowList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant VaviPanelRowList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const VaviPanelRow &row = m_rows[index.row()];
    const auto *header = std::get_if<VaviRowGroup>(&row.content);
    const auto *item = std::get_if<VaviPanelRow::Item>(&row.content);
    switch (role) {
    case rowIDRole:
        return row.id();
    case isHeaderRole:
        return header != nullptr;
    case titleRole:
    case Qt::DisplayRole:
        return header ? kit::enumTitle(*header) : VaviPanelText::title(item->item.get());
    case itemIDRole:
        return item ? kit::uuidText(item->item->id) : QString();
    case kindRole:
        return item ? kit::enumName(item->item->kind) : QString();
    case numberRole:
        return item && item->number ? QVariant(*item->number) : QVariant();
    default:
        return {};
    }
}

QHash<int, QByteArray> VaviPanelRowList::roleNames() const
{
    return {
        {rowIDRole, "rowID"_ba},   {isHeaderRole, "isHeader"_ba}, {titleRole, "title"_ba},
        {itemIDRole, "itemID"_ba}, {kindRole, "kind"_ba},         {numberRole, "number"_ba},
    };
}

} // namespace vavi
