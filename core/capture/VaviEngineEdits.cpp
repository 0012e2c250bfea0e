// Renaming, editing, reverting, forgetting and clearing copies.
#include "core/capture/VaviEngine.h"

#include "kit/foundation/TextSpaces.h"

namespace vavi {

namespace {

// Only copies that are text at heart can take a new text; a picture or a list of files has
// none that stands for it.
bool isEditable(VaviKind kind)
{
    return isTextual(kind) || kind == VaviKind::link;
}

QList<QUuid> idsOf(const QList<VaviItem> &items)
{
    QList<QUuid> ids;
    ids.reserve(items.size());
    for (const VaviItem &item : items)
        ids.append(item.id);
    return ids;
}

} // namespace

void VaviEngine::publishAndSave()
{
    publish();
    // Without a store there is nothing to save, and no save is asked for.
    requestSave();
}

void VaviEngine::rename(const QUuid &id, const std::optional<QString> &title)
{
    const QString trimmed = title ? kit::trimmedWhiteSpaceAndNewlines(*title).toString() : QString();
    m_model.update(id, [&](VaviItem &item) {
        item.customTitle = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    });
    publishAndSave();
}

void VaviEngine::edit(const VaviItem &item, const QString &text)
{
    if (!isEditable(item.kind))
        return;
    m_model.update(item.id, [&](VaviItem &stored) { stored.applyEdit(text); });
    publishAndSave();
}

void VaviEngine::revert(const QUuid &id)
{
    m_model.update(id, [](VaviItem &item) { item.restoreOriginal(); });
    publishAndSave();
}

void VaviEngine::forget(const QUuid &id)
{
    // The sibling program sees the pin disappear with the copy.
    if (m_pinsBridge && m_pinsBridge->pinnedIDs().contains(id))
        m_pinsBridge->unpin(id);
    m_model.remove(id);
    // Files named by the id go even when no copy had it: they can only be leftovers.
    if (m_store)
        m_store->deleteImages({id});
    publishAndSave();
}

void VaviEngine::clear(VaviHistory::ClearRange range, VaviHistory::Pins pins, const Calendar &calendar)
{
    const kit::Date moment = now();
    QSet<QUuid> spared;
    if (pins == VaviHistory::Pins::spare && m_pinsBridge)
        spared = m_pinsBridge->pinnedIDs();
    const QList<VaviItem> removed = m_model.clear(range, moment, calendar.timeZone, spared, pins);
    // Only clearing everything reaches the shared pins: a narrower range taken with the pins
    // leaves them listed among the pins.
    if (range == VaviHistory::ClearRange::everything && pins == VaviHistory::Pins::include && m_pinsBridge)
        m_pinsBridge->removeAll();
    if (m_store)
        m_store->deleteImages(idsOf(removed));
    // A copy waiting for permission to read it was made before the clear: it is not taken later.
    setPending(false);
    publishAndSave();
}

} // namespace vavi
