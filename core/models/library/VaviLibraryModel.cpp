/*
 * Keeps a list of copies in step with a section, a query and a sort order. Everything runs through
 * `refresh`: it turns the section into search arguments, searches the engine, sorts, publishes the
 * result and then mends the selection. The setters for those three inputs store, signal and
 * refresh before they return, while engine changes reach `refresh` later through the event loop.
 */
#include "core/models/library/VaviLibraryModel.h"

#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryItemList.h"
#include "core/models/library/VaviLibraryListing.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vavi {

VaviLibraryModel::VaviLibraryModel(VaviEngine &engine, Calendar calendar, QLocale locale, QObject *parent)
    : QObject(parent), m_engine(engine), m_calendar(std::move(calendar)), m_nameOrder(locale),
      m_itemList(new VaviLibraryItemList(this))
{
    // Queued so the refresh reads the engine after the change it announces; every
    // announcement gets its own. A refresh still queued when this model goes is dropped.
    connect(&m_engine, &VaviEngine::willChange, this,
            [this] { QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection); });
    // Called directly, so the list is filled without waiting for the event loop; the item list it
    // resets was made in the initialisers.
    refresh();
}

VaviLibraryModel::~VaviLibraryModel() = default;

void VaviLibraryModel::setSection(const Section &section)
{
    m_section = section;
    // Sent before the refresh, so a directly connected listener still reads the old copies here;
    // `itemsChanged` marks the new ones.
    Q_EMIT sectionChanged();
    refresh();
}

void VaviLibraryModel::setQuery(const QString &query)
{
    m_query = query;
    Q_EMIT queryChanged();
    refresh();
}

void VaviLibraryModel::setSort(Sort sort)
{
    m_sort = sort;
    Q_EMIT sortChanged();
    refresh();
}

void VaviLibraryModel::setShowsGrid(bool showsGrid)
{
    m_showsGrid = showsGrid;
    // Only the presentation changes, so no search is run.
    Q_EMIT showsGridChanged();
}

void VaviLibraryModel::setSelectedID(const std::optional<QUuid> &id)
{
    m_selectedID = id;
    Q_EMIT selectedIDChanged();
}

void VaviLibraryModel::setSelectedUuid(const QUuid &id)
{
    // The property has no empty optional, so a null id stands for no selection in both directions.
    setSelectedID(id.isNull() ? std::nullopt : std::optional<QUuid>(id));
}

QObject *VaviLibraryModel::itemListObject() const
{
    return m_itemList;
}

void VaviLibraryModel::refresh()
{
    using Case = Section::Case;
    QString text = m_query;
    VaviFilter filter = VaviFilter::all;
    std::optional<QString> app;
    std::optional<QUuid> board;
    switch (m_section.which) {
    case Case::all:
        break;
    case Case::today:
        // The search's own time word limits the list to today.
        text = m_query.isEmpty() ? u"today"_s : u"today "_s + m_query;
        break;
    case Case::pinned:
        filter = VaviFilter::pinned;
        break;
    case Case::kind:
        filter = m_section.filter;
        break;
    case Case::pinboard:
        board = m_section.pinboardID;
        break;
    case Case::app:
        app = m_section.appID;
        break;
    }
    QList<VaviItem> items = m_engine.search(text, filter, app, board, m_calendar);

    switch (m_sort) {
    case Sort::newest:
        // The copies stay in the order the search returned.
        break;
    case Sort::mostPasted:
        VaviLibraryListing::sortByMostPasted(items);
        break;
    case Sort::name:
        m_nameOrder.sort(items, [](const VaviItem &item) { return item.title(); }, VaviLibraryNameOrder::Ties::asFound);
        break;
    }

    m_items = std::move(items);
    // Listeners already see the new `items` here, but the rows of the item list and the selection
    // are still the old ones.
    Q_EMIT itemsChanged();
    m_itemList->reset({VaviLibraryGroup{.title = std::nullopt, .items = m_items}}, m_engine.boards().pinnedIDs());

    // Comes last because it tests against the new list. A selection that is no longer listed falls
    // to the first copy, or to none when the list is empty.
    if (!m_selectedID || VaviLibraryListing::indexOf(m_items, *m_selectedID) < 0)
        setSelectedID(m_items.isEmpty() ? std::nullopt : std::optional<QUuid>(m_items.constFirst().id));
}

std::optional<VaviItem> VaviLibraryModel::selected() const
{
    // An id set by hand may be outside the list; it resolves through the engine until the next
    // refresh replaces it.
    return VaviLibraryListing::selected(m_items, m_selectedID, m_engine);
}

} // namespace vavi
