// Pinning and unpinning copies, and the pinboards.
#include "core/capture/VaviEngine.h"

#include "kit/foundation/Graphemes.h"

#include <QPointer>

namespace vavi {

namespace {

// The longest board name, in characters as the user sees them.
constexpr qsizetype maxPinboardName = 60;

} // namespace

void VaviEngine::togglePin(const VaviItem &item)
{
    if (!m_pinsBridge)
        return;
    if (m_pinsBridge->pinnedIDs().contains(item.id)) {
        m_pinsBridge->unpin(item.id);
        // An unpinned copy comes back at the top of the history, dated now; a pin the history
        // never had merges into a copy of the same content when there is one.
        if (m_model.item(item.id)) {
            m_model.moveToTop(item.id, now());
        } else {
            VaviItem back = item;
            back.date = now();
            m_model.add(std::move(back));
        }
        publishAndSave();
        return;
    }
    // A pinned copy belongs in the history too, so it is there once it is unpinned again.
    if (!m_model.item(item.id))
        m_model.add(item);
    if (item.kind != VaviKind::image || !m_store) {
        // Without a store an image copy has no bytes, and the pins refuse it.
        m_pinsBridge->pin(item, std::nullopt);
        publishAndSave();
        return;
    }
    publishAndSave();
    // The picture is read and opened on the store's thread. By the time it arrives the copy may
    // have been forgotten or pinned another way; then there is nothing left to do.
    m_store->imageData(item.id, this, [this, id = item.id](VaviStoreFacade::Read read) {
        if (!read || !*read || !m_pinsBridge || m_pinsBridge->pinnedIDs().contains(id))
            return;
        const std::optional<VaviItem> current = m_model.item(id);
        if (!current)
            return;
        m_pinsBridge->pin(*current, **read);
        publishAndSave();
    });
}

Pinboard VaviEngine::addPinboard(const QString &name, const QString &color, const QString &symbol)
{
    const Pinboard board = m_model.addPinboard(name, color, symbol, *m_clock);
    publishAndSave();
    return board;
}

void VaviEngine::renamePinboard(const QUuid &boardID, const QString &name)
{
    const QString cut = kit::graphemePrefix(name, maxPinboardName).toString();
    m_model.updatePinboard(boardID, [&](Pinboard &board) { board.name = cut; });
    publishAndSave();
}

void VaviEngine::setPinboardColor(const QUuid &boardID, const QString &color)
{
    m_model.updatePinboard(boardID, [&](Pinboard &board) { board.color = color; });
    publishAndSave();
}

void VaviEngine::setPinboardSymbol(const QUuid &boardID, const QString &symbol)
{
    m_model.updatePinboard(boardID, [&](Pinboard &board) { board.symbol = symbol; });
    publishAndSave();
}

void VaviEngine::updatePinboard(const QUuid &boardID, const std::function<void(Pinboard &)> &change)
{
    m_model.updatePinboard(boardID, change);
    publishAndSave();
}

void VaviEngine::deletePinboard(const QUuid &boardID)
{
    m_model.removePinboard(boardID);
    // Copies the board alone kept now count against retention and the item limit.
    enforceLimits();
    publishAndSave();
}

void VaviEngine::movePinboards(qsizetype from, qsizetype to)
{
    m_model.movePinboards(from, to);
    publishAndSave();
}

void VaviEngine::addToPinboard(const VaviItem &item, const QUuid &boardID)
{
    // A pin only the shared document knows joins the history, so the board can list it.
    if (!m_model.item(item.id))
        m_model.add(item);
    m_model.addToPinboard(item.id, boardID);
    publishAndSave();
}

void VaviEngine::removeFromPinboard(const VaviItem &item, const QUuid &boardID)
{
    m_model.removeFromPinboard(item.id, boardID);
    publishAndSave();
}

QList<VaviItem> VaviEngine::itemsInPinboard(const QUuid &boardID) const
{
    return m_model.itemsInPinboard(boardID);
}

} // namespace vavi
