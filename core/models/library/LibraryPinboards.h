#pragma once

#include "core/models/library/VaviLibrarySection.h"
#include "core/records/Pinboard.h"
#include "core/records/VaviItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

namespace vavi {

class VaviEngine;

// The library's pinboard actions, a part of `VaviLibraryViewModel` that callers hold through
// `pinboards()`: making, editing, ordering and deleting boards, and putting copies on them, with
// the notices they leave. It keeps no state of its own; the section shown and the notice line
// belong to the library model, which hands them over as hooks. Main thread only.
class LibraryPinboards final {
public:
    struct Hooks {
        // The section the library shows.
        std::function<const VaviLibrarySection &()> section;
        // Shows another section.
        std::function<void(const VaviLibrarySection &)> show;
        // Puts a line in the library's notice.
        std::function<void(const QString &)> say;
    };

    // The engine must outlive the part.
    LibraryPinboards(VaviEngine &engine, Hooks hooks);

    // The colours and symbols a board can take, in the order they are handed out.
    static const QStringList &pinboardColors();
    static const QStringList &pinboardSymbols();
    // A board named after `name` trimmed (else "New Pinboard"), shown at once.
    Pinboard newPinboard(const QString &name);
    void renamePinboard(const QUuid &boardID, const QString &name);
    void recolourPinboard(const QUuid &boardID, const QString &color);
    void setPinboardSymbol(const QUuid &boardID, const QString &symbol);
    void deletePinboard(const QUuid &boardID);
    void movePinboard(qsizetype from, qsizetype to);
    // Adds the copies in order, each at `at` + its offset when `at` is given.
    void addToPinboard(const QList<QUuid> &ids, const QUuid &boardID, std::optional<qsizetype> at);
    void moveOnPinboard(const QUuid &id, const QUuid &boardID, qsizetype position);
    void moveBetweenPinboards(const QUuid &id, const QUuid &from, const QUuid &to);
    void removeFromPinboard(const QUuid &id, const QUuid &boardID);
    // A copy dropped on a board in the sidebar: moved there from the board shown, else added.
    void drop(const QUuid &id, const QUuid &boardID);
    QList<Pinboard> pinboardsContaining(const VaviItem &item) const;

    // The board with this id, while it exists.
    std::optional<Pinboard> board(const QUuid &boardID) const;
    // The board of a `pinboard` section shown, while it exists.
    std::optional<Pinboard> shownBoard() const;

private:
    VaviEngine &m_engine;
    Hooks m_hooks;
};

} // namespace vavi
