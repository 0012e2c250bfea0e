#include "core/models/library/VaviLibraryNameOrder.h"

#include "kit/foundation/IcuText.h"

#include <algorithm>
#include <vector>

namespace vavi {

VaviLibraryNameOrder::VaviLibraryNameOrder(const QLocale &locale)
    : m_locale(locale), m_order(std::make_unique<kit::StandardOrder>(kit::icuLocale(locale)))
{
}

void VaviLibraryNameOrder::setLocale(const QLocale &locale)
{
    if (locale == m_locale)
        return;
    m_locale = locale;
    m_order = std::make_unique<kit::StandardOrder>(kit::icuLocale(locale));
    m_keys.clear();
}

void VaviLibraryNameOrder::sort(QList<VaviItem> &items, const TitleOf &titleOf, Ties ties)
{
    // Keys of copies no longer listed are dropped, so the cache never outgrows the list.
    kit::UuidMap<Key> keys;
    keys.reserve(static_cast<std::size_t>(items.size()));
    std::vector<std::pair<const QByteArray *, qsizetype>> order;
    order.reserve(static_cast<std::size_t>(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const VaviItem &item = items.at(i);
        QString title = titleOf(item);
        auto kept = keys.find(item.id);
        if (kept == keys.end() || kept->second.title != title) {
            // A copy listed twice keeps one key; its title is the same both times.
            const auto old = m_keys.find(item.id);
            if (old != m_keys.end() && old->second.title == title)
                kept = keys.insert_or_assign(item.id, std::move(old->second)).first;
            else
                kept = keys.insert_or_assign(item.id, Key{title, m_order->sortKey(title)}).first;
        }
        order.emplace_back(&kept->second.key, i);
    }
    // Pointers into `keys` stay valid: nothing is inserted after this point.
    std::stable_sort(order.begin(), order.end(), [&](const auto &a, const auto &b) {
        const int compared = a.first->compare(*b.first);
        if (compared != 0)
            return compared < 0;
        if (ties == Ties::newestFirst)
            return items.at(a.second).date > items.at(b.second).date;
        return false;
    });
    QList<VaviItem> sorted;
    sorted.reserve(items.size());
    for (const auto &entry : order)
        sorted.append(items.at(entry.second));
    items = std::move(sorted);
    m_keys = std::move(keys);
}

} // namespace vavi
