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
    QUuid id;

    friend bool operator==(const RowKey &, const RowKey &) = default;
};

RowKey keyOf(const VaviPanelRow &row)
{
    if (const auto *group = std::get_if<VaviRowGroup>(&row.content))
        return {.group = *group, .id = {}};
    return {.group = std::nullopt, .id = std::get<VaviPanelRow::Item>(row.content).item->id};
}

// Whether two values are equal, answered at once when they share their data: the rows of two
// searches hold the engine's same copies, and comparing their long texts byte by byte on
// every refresh would cost more than the search.
template <typename Value>
bool sameOptional(const std::optional<Value> &a, const std::optional<Value> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || a->isSharedWith(*b) || *a == *b;
}

// The copy without the fields that may be long, which `sameItem` compares on their own.
VaviItem withoutPayload(VaviItem item)
{
    item.text.reset();
    item.rtf.reset();
    item.html.reset();
    item.ocrText.reset();
    item.original.reset();
    return item;
}

bool sameItem(const VaviItem &a, const VaviItem &b)
{
    // Texts that share their data compare equal at once, byte arrays do not: a copy that holds
    // none is compared whole, without the two copies taken below.
    const auto holdsBytes = [](const VaviItem &item) { return item.rtf || item.html || item.original; };
    if (!holdsBytes(a) && !holdsBytes(b))
        return a == b;
    if (!sameOptional(a.text, b.text) || !sameOptional(a.rtf, b.rtf) || !sameOptional(a.html, b.html) ||
        !sameOptional(a.ocrText, b.ocrText) || a.original.has_value() != b.original.has_value())
        return false;
    if (a.original &&
        (a.original->kind != b.original->kind || !sameOptional(a.original->text, b.original->text) ||
         !sameOptional(a.original->rtf, b.original->rtf) || !sameOptional(a.original->html, b.original->html)))
        return false;
    return withoutPayload(a) == withoutPayload(b);
}

bool sameRow(const VaviPanelRow &a, const VaviPanelRow &b)
{
    const auto *itemA = std::get_if<VaviPanelRow::Item>(&a.content);
    const auto *itemB = std::get_if<VaviPanelRow::Item>(&b.content);
    if (!itemA || !itemB)
        return a == b;
    // Rows of two searches of the same held history share their copies: the same copy is
    // the same without a look at its fields.
    return itemA->number == itemB->number &&
           (&itemA->item.get() == &itemB->item.get() || sameItem(itemA->item, itemB->item));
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
