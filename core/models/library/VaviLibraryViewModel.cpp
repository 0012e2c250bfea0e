// The library model's state: construction, the engine subscription, and the refresh that
// recomputes counts, items, groups and the selection.
#include "core/models/library/VaviLibraryViewModel.h"

#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/texts/VaviPanelText.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryAppList.h"
#include "core/models/library/VaviLibraryItemList.h"
#include "core/models/library/VaviLibraryListing.h"

#include <algorithm>

namespace vavi {

namespace {

// The kinds the sidebar counts, in its order.
constexpr std::array<VaviFilter, 6> countedKinds{VaviFilter::text,  VaviFilter::links,   VaviFilter::images,
                                                 VaviFilter::files, VaviFilter::colours, VaviFilter::code};

// Whether a copy is counted under a kind filter. The pins already count as their own section,
// so the kind alone decides.
bool countsUnder(VaviFilter filter, const VaviItem &item)
{
    return admits(filter, item, IsPinned::no);
}

void newestFirst(QList<VaviItem> &items)
{
    const auto newer = [](const VaviItem &a, const VaviItem &b) { return a.date > b.date; };
    // The history is kept newest first, so the list mostly comes in order already; the sort
    // would still move every copy through a buffer of its own (12 to 20 ms for 10,000 copies,
    // on the library's first show), where the check only reads the dates.
    if (std::is_sorted(items.cbegin(), items.cend(), newer))
        return;
    std::stable_sort(items.begin(), items.end(), newer);
}

} // namespace

VaviLibraryViewModel::VaviLibraryViewModel(VaviEngine &engine, std::shared_ptr<kit::Clock> clock, Calendar calendar,
                                           QLocale locale, QObject *parent)
    : QObject(parent), m_engine(engine), m_clock(std::move(clock)), m_calendar(std::move(calendar)),
      m_locale(std::move(locale)), m_nameOrder(m_locale), m_itemList(new VaviLibraryItemList(this)),
      m_appList(new VaviLibraryAppList(this)),
      m_pinboards(m_engine, {.section = [this]() -> const VaviLibrarySection & { return m_section; },
                             .show = [this](const VaviLibrarySection &section) { setSection(section); },
                             .say = [this](const QString &notice) { setNotice(notice); }}),
      m_edits(m_engine, m_locale, [this](const QString &notice) { setNotice(notice); })
{
    // The engine announces before it changes; the refresh is queued so it reads the state
    // after the change. With this model as the context, a queued refresh dies with it.
    connect(&m_engine, &VaviEngine::willChange, this, [this] {
        if (!m_shown) {
            m_stale = true;
            return;
        }
        QMetaObject::invokeMethod(this, [this] {
            // A refresh queued before the library was hidden waits for the next show too.
            if (m_shown)
                refresh(KeepSelection::yes);
            else
                m_stale = true;
        }, Qt::QueuedConnection);
    });
    refresh(KeepSelection::no);
}

VaviLibraryViewModel::~VaviLibraryViewModel() = default;

void VaviLibraryViewModel::setSection(const VaviLibrarySection &section)
{
    const VaviLibrarySection old = std::exchange(m_section, section);
    Q_EMIT sectionChanged();
    if (old != section)
        refresh(KeepSelection::no);
}

void VaviLibraryViewModel::setQuery(const QString &query)
{
    const QString old = std::exchange(m_query, query);
    Q_EMIT queryChanged();
    if (old != query)
        refresh(KeepSelection::no);
}

void VaviLibraryViewModel::setSelectedID(const std::optional<QUuid> &id)
{
    m_selectedID = id;
    Q_EMIT selectedIDChanged();
}

void VaviLibraryViewModel::setSelectedUuid(const QUuid &id)
{
    setSelectedID(id.isNull() ? std::nullopt : std::optional<QUuid>(id));
}

void VaviLibraryViewModel::setLocale(const QLocale &locale)
{
    m_locale = locale;
    m_nameOrder.setLocale(locale);
    Q_EMIT textsChanged();
}

QObject *VaviLibraryViewModel::itemListObject() const
{
    return m_itemList;
}

QObject *VaviLibraryViewModel::appListObject() const
{
    return m_appList;
}

bool VaviLibraryViewModel::isSearching() const
{
    // Spaces and tabs alone are no search; a line break is search text.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    return !std::all_of(m_query.cbegin(), m_query.cend(), blank);
}

kit::Date VaviLibraryViewModel::startOfToday() const
{
    const kit::Date now = m_clock->now();
    // A calendar that cannot place today counts nothing as today, which is safer than all.
    return m_calendar.startOfDay(now).value_or(now.adding(1));
}

void VaviLibraryViewModel::setShown(bool shown)
{
    m_shown = shown;
    if (shown && m_stale)
        refresh(KeepSelection::yes);
}

void VaviLibraryViewModel::refresh(KeepSelection keep)
{
    m_stale = false;
    m_counts = computeCounts();
    Q_EMIT countsChanged();
    m_items = computeItems();
    Q_EMIT itemsChanged();
    m_groups = groups(m_items);
    Q_EMIT groupsChanged();
    m_itemList->reset(m_groups, m_engine.boards().pinnedIDs());
    m_appList->reset(m_counts.apps);
    Q_EMIT textsChanged();

    const bool listed = m_selectedID && VaviLibraryListing::indexOf(m_items, *m_selectedID) >= 0;
    if (keep == KeepSelection::yes && listed)
        return;
    setSelectedID(m_items.isEmpty() ? std::nullopt : std::optional<QUuid>(m_items.constFirst().id));
}

VaviLibraryCounts VaviLibraryViewModel::computeCounts() const
{
    VaviLibraryCounts counted;
    const kit::Date start = startOfToday();
    // The pins, then the history: every copy once, read in place rather than copied into
    // one list, which for a long history costs more than the counting.
    const auto count = [&](const auto &part) {
        counted.all += part.size();
        for (const VaviItem &item : part) {
            if (item.date >= start)
                ++counted.today;
            for (VaviFilter filter : countedKinds) {
                if (countsUnder(filter, item))
                    ++counted.kinds[filter];
            }
        }
    };
    count(m_engine.pins());
    count(m_engine.history());
    counted.pinned = m_engine.pins().size();
    for (const Pinboard &board : m_engine.pinboards())
        counted.pinboards.insert(board.id, m_engine.boards().itemsIn(board.id).size());
    counted.apps = m_engine.sourceApps();
    return counted;
}

QList<VaviItem> VaviLibraryViewModel::computeItems() const
{
    using Case = VaviLibrarySection::Case;
    const auto search = [&](VaviFilter filter, const std::optional<QString> &app, const std::optional<QUuid> &board) {
        return m_engine.search(m_query, filter, app, board, m_calendar);
    };
    QList<VaviItem> items;
    switch (m_section.which) {
    case Case::kind:
        items = search(m_section.filter, std::nullopt, std::nullopt);
        break;
    case Case::all:
        items = search(VaviFilter::all, std::nullopt, std::nullopt);
        break;
    case Case::today: {
        const kit::Date start = startOfToday();
        items = search(VaviFilter::all, std::nullopt, std::nullopt);
        items.removeIf([&](const VaviItem &item) { return item.date < start; });
        break;
    }
    case Case::app:
        items = search(VaviFilter::all, m_section.appID, std::nullopt);
        break;
    case Case::pinned:
        items = search(VaviFilter::pinned, std::nullopt, std::nullopt);
        break;
    case Case::pinboard: {
        // A board keeps its own order, also while searching: the search only decides which
        // of its copies stay.
        QList<VaviItem> board = m_engine.boards().itemsIn(m_section.pinboardID);
        if (!isSearching())
            return board;
        kit::UuidSet found;
        for (const VaviItem &item : search(VaviFilter::all, std::nullopt, m_section.pinboardID))
            found.insert(item.id);
        board.removeIf([&](const VaviItem &item) { return !found.contains(item.id); });
        return board;
    }
    }
    order(items);
    return items;
}

void VaviLibraryViewModel::order(QList<VaviItem> &items) const
{
    switch (sort()) {
    case VaviLibrarySort::newest:
        // A search lists its best matches first.
        if (!isSearching())
            newestFirst(items);
        return;
    case VaviLibrarySort::mostPasted:
        VaviLibraryListing::sortByMostPasted(items);
        return;
    case VaviLibrarySort::name:
        m_nameOrder.sort(items, [](const VaviItem &item) { return VaviPanelText::title(item); },
                         VaviLibraryNameOrder::Ties::newestFirst);
        return;
    }
}

std::optional<VaviItem> VaviLibraryViewModel::selected() const
{
    return VaviLibraryListing::selected(m_items, m_selectedID, m_engine);
}

std::optional<Pinboard> VaviLibraryViewModel::currentPinboard() const
{
    return m_pinboards.shownBoard();
}

} // namespace vavi
