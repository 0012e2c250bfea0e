#include "core/capture/engine/PinsAndBoards.h"

#include "core/capture/VaviPinsSource.h"
#include "core/capture/VaviStoreFacade.h"
#include "core/records/VaviHistory.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Graphemes.h"

namespace vavi {

namespace {

// The longest board name, in characters as the user sees them.
constexpr qsizetype maxPinboardName = 60;

} // namespace

PinsAndBoards::PinsAndBoards(std::shared_ptr<VaviPinsSource> pins, VaviStoreFacade *store, VaviHistory &model,
                             std::shared_ptr<kit::Clock> clock, Hooks hooks, QObject *parent)
    : QObject(parent), m_pins(std::move(pins)), m_store(store), m_model(model), m_clock(std::move(clock)),
      m_hooks(std::move(hooks))
{
    Q_ASSERT(m_clock);
}

PinsAndBoards::~PinsAndBoards() = default;

bool PinsAndBoards::isPinned(const QUuid &id) const
{
    return m_pins && m_pins->pinnedIDs().contains(id);
}

QSet<QUuid> PinsAndBoards::pinnedIDs() const
{
    return m_pins ? m_pins->pinnedIDs() : QSet<QUuid>();
}

void PinsAndBoards::togglePin(const VaviItem &item)
{
    if (!m_pins)
        return;
    if (m_pins->pinnedIDs().contains(item.id)) {
        m_pins->unpin(item.id);
        // An unpinned copy comes back at the top of the history, dated now; a pin the history
        // never had merges into a copy of the same content when there is one.
        if (m_model.item(item.id)) {
            m_model.moveToTop(item.id, m_clock->now());
        } else {
            VaviItem back = item;
            back.date = m_clock->now();
            m_model.add(std::move(back));
        }
        m_hooks.changed();
        return;
    }
    // A pinned copy belongs in the history too, so it is there once it is unpinned again.
    if (!m_model.item(item.id))
        m_model.add(item);
    if (item.kind != VaviKind::image || !m_store) {
        // Without a store an image copy has no bytes, and the pins refuse it.
        m_pins->pin(item, std::nullopt);
        m_hooks.changed();
        return;
    }
    m_hooks.changed();
    // The picture is read and opened on the store's thread. By the time it arrives the copy may
    // have been forgotten or pinned another way; then there is nothing left to do.
    m_store->imageData(item.id, this, [this, id = item.id](VaviStoreFacade::Read read) {
        if (!read || !*read || !m_pins || m_pins->pinnedIDs().contains(id))
            return;
        const std::optional<VaviItem> current = m_model.item(id);
        if (!current)
            return;
        m_pins->pin(*current, **read);
        m_hooks.changed();
    });
}

Pinboard PinsAndBoards::add(const QString &name, const QString &color, const QString &symbol)
{
    const Pinboard board = m_model.addPinboard(name, color, symbol, *m_clock);
    m_hooks.changed();
    return board;
}

void PinsAndBoards::rename(const QUuid &boardID, const QString &name)
{
    const QString cut = kit::graphemePrefix(name, maxPinboardName).toString();
    update(boardID, [&](Pinboard &board) { board.name = cut; });
}

void PinsAndBoards::setColor(const QUuid &boardID, const QString &color)
{
    update(boardID, [&](Pinboard &board) { board.color = color; });
}

void PinsAndBoards::setSymbol(const QUuid &boardID, const QString &symbol)
{
    update(boardID, [&](Pinboard &board) { board.symbol = symbol; });
}

void PinsAndBoards::update(const QUuid &boardID, const std::function<void(Pinboard &)> &change)
{
    m_model.updatePinboard(boardID, change);
    m_hooks.changed();
}

void PinsAndBoards::remove(const QUuid &boardID)
{
    m_model.removePinboard(boardID);
    // Copies the board alone kept now count against retention and the item limit.
    m_hooks.enforceLimits();
    m_hooks.changed();
}

void PinsAndBoards::move(qsizetype from, qsizetype to)
{
    m_model.movePinboards(from, to);
    m_hooks.changed();
}

void PinsAndBoards::addTo(const VaviItem &item, const QUuid &boardID)
{
    // A pin only the shared document knows joins the history, so the board can list it.
    if (!m_model.item(item.id))
        m_model.add(item);
    m_model.addToPinboard(item.id, boardID);
    m_hooks.changed();
}

void PinsAndBoards::removeFrom(const VaviItem &item, const QUuid &boardID)
{
    m_model.removeFromPinboard(item.id, boardID);
    m_hooks.changed();
}

QList<VaviItem> PinsAndBoards::itemsIn(const QUuid &boardID) const
{
    return m_model.itemsInPinboard(boardID);
}

} // namespace vavi
