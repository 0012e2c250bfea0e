#pragma once

#include "core/records/VaviHistory.h"

#include "tests/support/TestIds.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <concepts>
#include <initializer_list>

// Small, readable entries for the history tests: entry n has id idOf(n) and, unless told
// otherwise, the text "entry n" (so its own fingerprint).
namespace historytest {

using namespace vavi;

using testenv::idOf;

inline VaviItem entry(int n, double date = 700'000'000)
{
    return VaviItem::make({.id = idOf(n), .kind = VaviKind::text,
                           .text = QStringLiteral("entry %1").arg(n), .date = kit::Date{date}});
}

inline Pinboard board(int n, std::initializer_list<int> members = {})
{
    Pinboard result{.id = idOf(1000 + n), .name = QStringLiteral("Board %1").arg(n),
                    .color = QStringLiteral("blue"), .symbol = QStringLiteral("star"), .itemIDs = {}};
    for (int member : members)
        result.itemIDs.append(idOf(member));
    return result;
}

inline VaviHistory historyOf(QList<VaviItem> items, QList<Pinboard> boards = {})
{
    return VaviHistory{.library = VaviLibrary{.version = 1, .items = std::move(items), .pinboards = std::move(boards)}};
}

// Entry numbers in list order, for readable comparisons; of a QList or a history's entries.
template <typename Items>
    requires std::same_as<typename Items::value_type, VaviItem>
QList<int> numbersOf(const Items &items)
{
    QList<int> numbers;
    for (const VaviItem &item : items)
        numbers.append(static_cast<int>(item.id.data1));
    return numbers;
}

inline QList<int> numbersOf(const QList<QUuid> &ids)
{
    QList<int> numbers;
    for (const QUuid &id : ids)
        numbers.append(static_cast<int>(id.data1));
    return numbers;
}

} // namespace historytest
