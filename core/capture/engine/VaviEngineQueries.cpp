// What the windows ask of the engine without changing it: copies, pins, search, the source
// applications and the space the history takes.
#include "core/capture/engine/VaviEngine.h"

#include "core/analysis/search/VaviSearch.h"
#include "core/capture/VaviStoreFacade.h"
#include "core/capture/engine/HistoryKeeper.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/records/VaviHistory.h"

#include <QHash>
#include <QPointer>

#include <algorithm>

namespace vavi {

namespace {

// Names in the order of their Unicode scalar values once canonically composed: the same for
// every locale, and code points above the basic plane after those in it, which comparing
// UTF-16 units would not give.
bool scalarLess(const QString &a, const QString &b)
{
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.cbegin(), left.cend(), right.cbegin(), right.cend());
}

} // namespace

QList<VaviItem> VaviEngine::allItems() const
{
    return sharedItems().toList();
}

VaviItems VaviEngine::sharedItems() const
{
    // The published history leaves pinned copies out, so each copy is listed once.
    VaviItems all = m_history;
    for (auto pin = m_pins.crbegin(); pin != m_pins.crend(); ++pin)
        all.prepend(*pin);
    return all;
}

std::optional<VaviItem> VaviEngine::item(const QUuid &id) const
{
    // The history's version has the latest counters and edits, also for a pinned copy.
    if (std::optional<VaviItem> found = m_keeper->model().item(id))
        return found;
    const auto pin = std::find_if(m_pins.cbegin(), m_pins.cend(), [&](const VaviItem &candidate) { return candidate.id == id; });
    if (pin != m_pins.cend())
        return *pin;
    return std::nullopt;
}

QList<VaviItem> VaviEngine::search(const QString &query, VaviFilter filter, const std::optional<QString> &app,
                                   const std::optional<QUuid> &pinboard, const Calendar &calendar) const
{
    // A pin only the shared document knows is on no board: boards list history copies.
    const VaviItems items = pinboard ? VaviItems(m_keeper->model().itemsInPinboard(*pinboard)) : sharedItems();
    return VaviSearch::search(items, m_searchEntries, m_pinsAndBoards->pinnedIDs(), query, filter, app, now(), calendar);
}

QList<VaviSourceApp> VaviEngine::sourceApps() const
{
    QList<VaviSourceApp> apps;
    QHash<QString, qsizetype> indexOf;
    for (const VaviItem &item : sharedItems()) {
        if (!item.appID)
            continue;
        const QString name = item.appName.value_or(*item.appID);
        const auto found = indexOf.constFind(*item.appID);
        if (found == indexOf.constEnd()) {
            indexOf.insert(*item.appID, apps.size());
            apps.append(VaviSourceApp{.id = *item.appID, .name = name, .count = 1});
            continue;
        }
        // The name of the last copy in the walk is the one kept: for an application with
        // history copies, that of its oldest.
        VaviSourceApp &app = apps[*found];
        app.name = name;
        ++app.count;
    }
    std::stable_sort(apps.begin(), apps.end(), [](const VaviSourceApp &a, const VaviSourceApp &b) {
        if (a.count != b.count)
            return a.count > b.count;
        return scalarLess(a.name, b.name);
    });
    return apps;
}

void VaviEngine::storageUsed(QObject *context, Answer<qint64> answer) const
{
    if (!answer)
        return;
    VaviStoreFacade *store = m_keeper->store();
    if (!store) {
        answer(0);
        return;
    }
    // Walking thousands of image files is disk work: it runs where the store reads its files.
    store->bytesUsed(context, std::move(answer));
}

} // namespace vavi
