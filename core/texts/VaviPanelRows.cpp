#include "core/texts/VaviPanelText.h"

#include "core/analysis/search/DayBounds.h"

#include <algorithm>

namespace vavi::VaviPanelText {

namespace {

// Copies whose groups one thread works out at a time.
constexpr qsizetype blockSize = 256;
// How many copies ahead a date is asked for: the copies lie in the order of the history, not
// of the results, so each date is a cache miss of its own, and asking early lets the misses
// overlap. Over 10,000 copies it took a third off the groups' time.
constexpr qsizetype dateAhead = 16;

// Works out something for each of `count` copies through `fill`, which is given the first and
// the end of a run of copies.
using Fill = std::function<void(qsizetype, qsizetype)>;

QList<VaviPanelRow> rows(const VaviResults &items, const QSet<QUuid> &pinnedIDs, kit::Date now,
                         const Calendar &calendar, const std::function<void(qsizetype, const Fill &)> &run)
{
    // The day boundaries once for the list: this runs on every keystroke of the search.
    const DayBounds bounds = DayBounds::around(now, calendar);
    // Each copy's group is worked out on the team: reading the dates of thousands of copies
    // spread over the history waits on memory for most of its time, and the waits overlap.
    std::vector<VaviRowGroup> groups(static_cast<std::size_t>(items.size()));
    run(items.size(), [&](qsizetype first, qsizetype end) {
        for (qsizetype i = first; i < end; ++i) {
            if (i + dateAhead < end)
                __builtin_prefetch(&items[i + dateAhead].date);
            const VaviItem &item = items[i];
            groups[static_cast<std::size_t>(i)] =
                rowGroup(item.date, pinnedIDs.contains(item.id) ? IsPinned::yes : IsPinned::no, bounds);
        }
    });
    const bool inGroupOrder = std::is_sorted(groups.cbegin(), groups.cend());

    // Where each copy's row goes: after the headers of its own group and of those before it.
    // The rows start out as headers, which cost nothing to make; the copies' rows replace them.
    std::vector<qsizetype> positions(static_cast<std::size_t>(items.size()));
    QList<VaviPanelRow> result;
    result.reserve(items.size() + static_cast<qsizetype>(kit::enumCount<VaviRowGroup>()));
    std::optional<VaviRowGroup> lastHeader;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const VaviRowGroup group = groups[static_cast<std::size_t>(i)];
        if (inGroupOrder && lastHeader != group) {
            result.append(VaviPanelRow{group});
            lastHeader = group;
        }
        positions[static_cast<std::size_t>(i)] = result.size();
        result.append(VaviPanelRow{group});
    }
    // The copies' rows are made here, not on the team: each takes a count on the one list the
    // results share, and threads taking counts on one counter together wait on each other
    // longer than one thread takes to make them all.
    VaviPanelRow *out = result.data();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const std::optional<int> number = i < 9 ? std::optional(static_cast<int>(i) + 1) : std::nullopt;
        out[positions[static_cast<std::size_t>(i)]].content = VaviPanelRow::Item{.item = items.ref(i), .number = number};
    }
    return result;
}

} // namespace

QList<VaviPanelRow> rows(const VaviResults &items, const QSet<QUuid> &pinnedIDs, kit::Date now,
                         const Calendar &calendar)
{
    return rows(items, pinnedIDs, now, calendar, [](qsizetype count, const Fill &fill) { fill(0, count); });
}

QList<VaviPanelRow> rows(const VaviResults &items, const QSet<QUuid> &pinnedIDs, kit::Date now,
                         const Calendar &calendar, kit::BlockTeam &team)
{
    return rows(items, pinnedIDs, now, calendar, [&](qsizetype count, const Fill &fill) {
        team.run((count + blockSize - 1) / blockSize,
                 [&](qsizetype block) { fill(block * blockSize, std::min(count, (block + 1) * blockSize)); });
    });
}

} // namespace vavi::VaviPanelText
