/*
 * Passes each change straight to the history keeper with no check of its own, so the keeper's
 * rules on opening, pins and saving apply unchanged.
 */
#include "core/capture/engine/HistoryEdits.h"

#include "core/capture/engine/HistoryKeeper.h"

namespace vavi {

void HistoryEdits::rename(const QUuid &id, const std::optional<QString> &title) { m_keeper.rename(id, title); }
void HistoryEdits::edit(const VaviItem &item, const QString &text) { m_keeper.edit(item, text); }
void HistoryEdits::revert(const QUuid &id) { m_keeper.revert(id); }
void HistoryEdits::forget(const QUuid &id) { m_keeper.forget(id); }

void HistoryEdits::clear(VaviHistory::ClearRange range, VaviHistory::Pins pins, const Calendar &calendar)
{
    m_keeper.clear(range, pins, calendar);
}

// Also none while the history is closed: the keeper forces an attempt to open it, but the store
// answers only later.
std::optional<VaviItem> HistoryEdits::addText(const QString &text, const std::optional<QString> &appID,
                                              const std::optional<QString> &appName)
{
    return m_keeper.addText(text, appID, appName);
}

void HistoryEdits::keep(const DetectedVavi &clip) { m_keeper.keep(clip); }
void HistoryEdits::enforceLimits() { m_keeper.enforceLimits(); }
// An opening still under way is made stale, so its answer cannot bring erased copies back.
void HistoryEdits::deleteAll() { m_keeper.deleteAll(); }

} // namespace vavi
