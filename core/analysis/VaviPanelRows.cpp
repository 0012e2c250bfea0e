#include "core/analysis/VaviPanelText.h"

#include "core/analysis/DayBounds.h"

namespace vavi::VaviPanelText {

QList<VaviPanelRow> rows(const QList<VaviItem> &items, const QSet<QUuid> &pinnedIDs, kit::Date now,
                         const Calendar &calendar)
{
    // The day boundaries once for the list: this runs on every keystroke of the search.
    const DayBounds bounds = DayBounds::around(now, calendar);
    QList<VaviRowGroup> groups;
    groups.reserve(items.size());
    bool inGroupOrder = true;
    for (const VaviItem &item : items) {
        const VaviRowGroup group =
            rowGroup(item.date, pinnedIDs.contains(item.id) ? IsPinned::yes : IsPinned::no, bounds);
        if (!groups.isEmpty() && group < groups.last())
            inGroupOrder = false;
        groups.append(group);
    }

    QList<VaviPanelRow> result;
    result.reserve(items.size() + static_cast<qsizetype>(kit::enumCount<VaviRowGroup>()));
    std::optional<VaviRowGroup> lastHeader;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (inGroupOrder && lastHeader != groups[i]) {
            result.append(VaviPanelRow{groups[i]});
            lastHeader = groups[i];
        }
        const std::optional<int> number = i < 9 ? std::optional(static_cast<int>(i) + 1) : std::nullopt;
        result.append(VaviPanelRow{VaviPanelRow::Item{.item = items[i], .number = number}});
    }
    return result;
}

} // namespace vavi::VaviPanelText
