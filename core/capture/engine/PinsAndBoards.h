#pragma once

#include "core/records/Pinboard.h"
#include "core/records/VaviHistory.h"
#include "core/records/VaviItem.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

namespace kit {
class Clock;
}

namespace vavi {

class VaviPinsSource;
class VaviStoreFacade;
struct VaviHistory;

// The engine's pins and pinboards: it pins and unpins copies through the shared pins and
// changes the boards of the history's model. Callers hold it through `VaviEngine::boards()`.
// It lives on the UI thread; a picture to pin is read on the store's thread first.
class PinsAndBoards : public QObject {
    Q_OBJECT

public:
    // What the part asks of the rest of the engine.
    struct Hooks {
        // The model changed: it is published, then saved.
        std::function<void()> changed;
        // Prunes the model by retention and item limit, now that a board no longer keeps its
        // copies.
        std::function<void()> enforceLimits;
    };

    // No pins source means no copy is ever pinned; no store means an image copy has no
    // picture to pin. The model and the store must outlive the part.
    PinsAndBoards(std::shared_ptr<VaviPinsSource> pins, VaviStoreFacade *store, VaviHistory &model,
                  std::shared_ptr<kit::Clock> clock, Hooks hooks, QObject *parent = nullptr);
    ~PinsAndBoards() override;

    bool isPinned(const QUuid &id) const;
    QSet<QUuid> pinnedIDs() const;

    // Pins a copy that is not pinned, unpins one that is; without pins nothing happens.
    void togglePin(const VaviItem &item);
    // A new board, last in the order.
    Pinboard add(const QString &name, const QString &color, const QString &symbol);
    // The name is cut to its first 60 characters as the user sees them.
    void rename(const QUuid &boardID, const QString &name);
    void setColor(const QUuid &boardID, const QString &color);
    void setSymbol(const QUuid &boardID, const QString &symbol);
    void update(const QUuid &boardID, const std::function<void(Pinboard &)> &change);
    // The board goes; its copies stay, and may be pruned now that nothing keeps them.
    void remove(const QUuid &boardID);
    // Moves the board at `from` to `to` in the order.
    void move(qsizetype from, qsizetype to);
    // Puts the copy last on the board, adding a pin the history lacks to the history first.
    void addTo(const VaviItem &item, const QUuid &boardID);
    void removeFrom(const VaviItem &item, const QUuid &boardID);
    // The copies on the board, in its order.
    QList<VaviItem> itemsIn(const QUuid &boardID) const;

private:
    std::shared_ptr<VaviPinsSource> m_pins;
    VaviStoreFacade *m_store;
    VaviHistory &m_model;
    std::shared_ptr<kit::Clock> m_clock;
    Hooks m_hooks;
};

} // namespace vavi
