// The library model's texts (title, subtitle, sort label), its day groups, and the order and
// layout it keeps in the engine's settings.
#include "core/analysis/search/VaviFilter.h"
#include "core/models/library/VaviLibraryViewModel.h"

#include "core/texts/VaviPanelText.h"
#include "core/capture/engine/VaviEngine.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

// "1 match", "0 matches", "1 pin", "12 pins": the count with the locale's grouping.
QString counted(qint64 count, QStringView singular, QStringView plural, const QLocale &locale)
{
    return locale.toString(count) + u' ' + (count == 1 ? singular : plural);
}

} // namespace

QString VaviLibraryViewModel::title() const
{
    using Case = VaviLibrarySection::Case;
    switch (m_section.which) {
    case Case::kind:
        return kit::enumTitle(m_section.filter);
    case Case::pinboard: {
        // A board can be gone while its section is still chosen; the general word then stands in
        // for its name.
        const std::optional<Pinboard> board = currentPinboard();
        return board ? board->name : u"Pinboard"_s;
    }
    case Case::app: {
        const QList<VaviLibraryApp> &apps = m_counts.apps;
        const auto app = std::find_if(apps.cbegin(), apps.cend(), [&](const VaviLibraryApp &a) { return a.id == m_section.appID; });
        if (app != apps.cend())
            return app->name;
        // An app absent from the counts of the last refresh is looked up through its copies. Only
        // the first copy found is asked, and if it has no app name the title falls back to "App".
        const QList<VaviItem> all = m_engine.allItems();
        const auto copy = std::find_if(all.cbegin(), all.cend(), [&](const VaviItem &item) { return item.appID == m_section.appID; });
        if (copy != all.cend() && copy->appName)
            return *copy->appName;
        return u"App"_s;
    }
    case Case::all:
        return u"All Copies"_s;
    case Case::today:
        return u"Today"_s;
    case Case::pinned:
        return u"Pinned"_s;
    }
    return {};
}

QString VaviLibraryViewModel::subtitle() const
{
    using Case = VaviLibrarySection::Case;
    // Counts the listed copies, which `refresh` assigns before it emits `textsChanged`, so a bound
    // view reads the new number.
    const qint64 n = m_items.size();
    // A search replaces the wording of every section, so a board being searched reads "3 matches"
    // without the "kept forever" part.
    if (isSearching())
        return counted(n, u"match", u"matches", m_locale);
    const auto countText = [&](VaviFilter filter) { return VaviPanelText::countText(n, filter, m_locale); };
    switch (m_section.which) {
    case Case::kind:
        return countText(m_section.filter);
    case Case::pinboard:
        return countText(VaviFilter::all) + u" · kept forever"_s;
    case Case::app:
    case Case::today:
        return countText(VaviFilter::all);
    case Case::all:
        // The second number comes from the counts over all pins and history, not from the list.
        return countText(VaviFilter::all) + VaviPanelText::factSeparator + m_locale.toString(m_counts.today) + u" today"_s;
    case Case::pinned:
        return counted(n, u"pin", u"pins", m_locale) + u", shared with Pellmar Corvel"_s;
    }
    return {};
}

QString VaviLibraryViewModel::sortLabel() const
{
    switch (sort()) {
    case VaviLibrarySort::newest:
        // While searching, `order` leaves the engine's ranking alone under this setting, so the
        // label names that ranking instead of the date.
        return isSearching() ? u"Best Match"_s : u"Newest"_s;
    case VaviLibrarySort::mostPasted:
        return u"Most Pasted"_s;
    case VaviLibrarySort::name:
        return u"Name"_s;
    }
    return {};
}

QList<VaviLibraryGroup> VaviLibraryViewModel::groups(const QList<VaviItem> &items) const
{
    if (items.isEmpty())
        return {};
    // The day blocks below are runs of neighbours, which needs a list in date order. By name, by
    // pastes, by match or in a board's own order, one day could come up in several blocks.
    if (sort() != VaviLibrarySort::newest || isSearching() || !sorts())
        return {VaviLibraryGroup{.title = std::nullopt, .items = items}};

    // Days are stepped on the calendar, never by 24 hours, so a day with a clock change is
    // still one day.
    const kit::Date now = m_clock->now();
    // With today the 10th, yesterday starts on the 9th and the week on the 4th, so "Earlier this
    // week" covers the 4th to the 8th. If the calendar can't place today, all three stay empty and
    // every copy falls under "Earlier".
    const std::optional<kit::Date> today = m_calendar.startOfDay(now);
    const std::optional<kit::Date> yesterday = today ? m_calendar.addingDays(*today, -1) : std::nullopt;
    const std::optional<kit::Date> weekAgo = today ? m_calendar.addingDays(*today, -6) : std::nullopt;
    // The bounds are tried from the latest to the earliest, so each test needs only a lower limit.
    // A date in the future counts as today.
    const auto label = [&](kit::Date date) -> QString {
        if (today && date >= *today)
            return u"Today"_s;
        if (yesterday && date >= *yesterday)
            return u"Yesterday"_s;
        if (weekAgo && date >= *weekAgo)
            return u"Earlier this week"_s;
        return u"Earlier"_s;
    };
    // Each day is a run of the listed copies, found in one pass and sharing the list: copied
    // into their days, 10,000 copies cost as much again as listing them, on the library's
    // first show.
    QList<VaviLibraryGroup> made;
    qsizetype start = 0;
    QString title = label(items.constFirst().date);
    // Runs one step past the last copy to close the final block. Labels Today, Today, Earlier
    // close a block at index 2 (start 0, length 2) and another at index 3 (start 2, length 1).
    for (qsizetype index = 1; index <= items.size(); ++index) {
        QString next = index < items.size() ? label(items.at(index).date) : QString();
        if (index < items.size() && next == title)
            continue;
        made.append(VaviLibraryGroup{.title = title, .items = VaviItemSlice(items, start, index - start)});
        start = index;
        title = std::move(next);
    }
    return made;
}

VaviLibrarySort VaviLibraryViewModel::sort() const
{
    return m_engine.settings().window.sort;
}

void VaviLibraryViewModel::setSort(VaviLibrarySort sort)
{
    if (sort == this->sort())
        return;
    // The setting is written before the refresh, because `order` and `groups` read it back through
    // `sort()`. The selected copy stays selected, as a new order lists the same copies.
    m_engine.updateSettings([&](VaviSettings &settings) { settings.window.sort = sort; });
    Q_EMIT sortChanged();
    refresh(KeepSelection::yes);
}

VaviLibraryLayout VaviLibraryViewModel::layout() const
{
    return m_engine.settings().window.layout;
}

void VaviLibraryViewModel::setLayout(VaviLibraryLayout layout)
{
    if (layout == this->layout())
        return;
    m_engine.updateSettings([&](VaviSettings &settings) { settings.window.layout = layout; });
    // Neither the order nor the day blocks read the layout, so no refresh follows here, unlike in
    // `setSort`.
    Q_EMIT layoutChanged();
}

} // namespace vavi
