/*
 * Turns the library's board actions into calls on the engine's boards, with a notice or a change
 * of section where an action calls for one. Boards and copies come in as ids and are looked up in
 * the engine when needed, so an id that has gone stale mostly ends the action quietly. `board`
 * hands back a copy of the record: one read before an engine call doesn't show what that call
 * changed, and must be read again. `drop` picks between `moveBetweenPinboards` and
 * `addToPinboard`; exact places are set through `moveWithin`, inside the engine's `update`.
 */
#include "core/models/library/LibraryPinboards.h"

#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

// Moves the first occurrence of `id` to `position`, clamped to the list; nothing when absent.
void moveWithin(Pinboard &board, const QUuid &id, qsizetype position)
{
    const qsizetype at = board.itemIDs.indexOf(id);
    if (at < 0)
        return;
    board.itemIDs.removeAt(at);
    // The position counts places after the removal: moving A to 2 in [A, B, C] first leaves [B,
    // C], then gives [B, C, A]. Clamping to the shortened size puts the id last when the position
    // is too large and first when it is negative.
    board.itemIDs.insert(std::clamp<qsizetype>(position, 0, board.itemIDs.size()), id);
}

} // namespace

LibraryPinboards::LibraryPinboards(VaviEngine &engine, Hooks hooks) : m_engine(engine), m_hooks(std::move(hooks)) {}

const QStringList &LibraryPinboards::pinboardColors()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The order matters, as `newPinboard` picks by index.
    static const QStringList colors{u"red"_s,  u"orange"_s, u"yellow"_s, u"green"_s,   u"teal"_s,
                                    u"blue"_s, u"purple"_s, u"pink"_s,   u"graphite"_s};
    return colors;
}

const QStringList &LibraryPinboards::pinboardSymbols()
{
    static const QStringList symbols{u"briefcase.fill"_s,
                                     u"chevron.left.forwardslash.chevron.right"_s,
                                     u"circle.lefthalf.filled"_s,
                                     u"bubble.left.fill"_s,
                                     u"book.fill"_s,
                                     u"house.fill"_s,
                                     u"envelope.fill"_s,
                                     u"star.fill"_s,
                                     u"link"_s,
                                     u"photo.fill"_s,
                                     u"mappin"_s,
                                     u"cart.fill"_s,
                                     u"lightbulb.fill"_s,
                                     u"terminal.fill"_s,
                                     u"heart.fill"_s,
                                     u"folder.fill"_s};
    return symbols;
}

Pinboard LibraryPinboards::newPinboard(const QString &name)
{
    // Counts the boards that exist now, not those ever made, so after a deletion the next board
    // can get a colour and symbol already in use.
    const qsizetype n = m_engine.pinboards().size();
    // The colour runs one ahead of the symbol, so the first board is orange, not red.
    const QString &color = pinboardColors().at((n + 1) % pinboardColors().size());
    // Both lists wrap round separately: with 8 boards present the colour index is 9 % 9 = 0, red,
    // while the symbol index is 8, "link".
    const QString &symbol = pinboardSymbols().at(n % pinboardSymbols().size());
    const QString trimmed = name.trimmed();
    const Pinboard board = m_engine.boards().add(trimmed.isEmpty() ? u"New Pinboard"_s : trimmed, color, symbol);
    // The section is built from the id of the board `add` returned, so the board has to be made
    // first.
    m_hooks.show(VaviLibrarySection::pinboard(board.id));
    return board;
}

void LibraryPinboards::renamePinboard(const QUuid &boardID, const QString &name)
{
    const QString trimmed = name.trimmed();
    // A blank name leaves the board with the name it has.
    if (trimmed.isEmpty())
        return;
    m_engine.boards().rename(boardID, trimmed);
}

void LibraryPinboards::recolourPinboard(const QUuid &boardID, const QString &color)
{
    m_engine.boards().setColor(boardID, color);
}

void LibraryPinboards::setPinboardSymbol(const QUuid &boardID, const QString &symbol)
{
    m_engine.boards().setSymbol(boardID, symbol);
}

void LibraryPinboards::deletePinboard(const QUuid &boardID)
{
    // The library leaves the board's section while the board still exists, so it isn't left
    // showing a deleted one.
    if (m_hooks.section() == VaviLibrarySection::pinboard(boardID))
        m_hooks.show(VaviLibrarySection::all());
    m_engine.boards().remove(boardID);
}

void LibraryPinboards::movePinboard(qsizetype from, qsizetype to)
{
    m_engine.boards().move(from, to);
}

void LibraryPinboards::addToPinboard(const QList<QUuid> &ids, const QUuid &boardID, std::optional<qsizetype> at)
{
    for (qsizetype k = 0; k < ids.size(); ++k) {
        // A skipped id still uses up its offset: with `at` 2 and the second of three ids unknown,
        // the third is sent to 4, not 3.
        const std::optional<VaviItem> item = m_engine.item(ids.at(k));
        if (!item)
            continue;
        // The engine puts a copy last even when the board holds it already; a copy the board
        // holds keeps its place here, so dropping it on the board shown changes nothing.
        const std::optional<Pinboard> before = board(boardID);
        if (!before || !before->itemIDs.contains(item->id))
            m_engine.boards().addTo(*item, boardID);
        // Runs after the add because `moveWithin` ignores an id the board doesn't hold. Without
        // `at`, a new copy stays where the engine put it.
        if (at)
            m_engine.boards().update(boardID, [&](Pinboard &board) { moveWithin(board, item->id, *at + k); });
    }
    // Read again after the loop for the notice; when no such board exists, nothing is said.
    const std::optional<Pinboard> target = board(boardID);
    if (!target)
        return;
    // Every id given is counted, also one that named no copy.
    if (ids.size() == 1)
        m_hooks.say(u"Added to "_s + target->name);
    else
        m_hooks.say(u"Added "_s + QString::number(ids.size()) + u" copies to "_s + target->name);
}

void LibraryPinboards::moveOnPinboard(const QUuid &id, const QUuid &boardID, qsizetype position)
{
    // An id that isn't on the board leaves its order as it was.
    m_engine.boards().update(boardID, [&](Pinboard &board) { moveWithin(board, id, position); });
}

void LibraryPinboards::moveBetweenPinboards(const QUuid &id, const QUuid &from, const QUuid &to)
{
    // Taking the copy off and adding it again would cost it its place, since the engine adds at
    // the end.
    if (from == to)
        return;
    // Looked up before either board is touched, so an id without a copy changes neither.
    const std::optional<VaviItem> item = m_engine.item(id);
    if (!item)
        return;
    m_engine.boards().removeFrom(*item, from);
    m_engine.boards().addTo(*item, to);
    if (const std::optional<Pinboard> destination = board(to))
        m_hooks.say(u"Moved to "_s + destination->name);
}

void LibraryPinboards::removeFromPinboard(const QUuid &id, const QUuid &boardID)
{
    if (const std::optional<VaviItem> item = m_engine.item(id))
        m_engine.boards().removeFrom(*item, boardID);
}

void LibraryPinboards::drop(const QUuid &id, const QUuid &boardID)
{
    // A drop on the board already shown skips the move and goes to `addToPinboard`, which keeps a
    // held copy in its place.
    if (const std::optional<Pinboard> shown = shownBoard(); shown && shown->id != boardID) {
        const QList<VaviItem> onShown = m_engine.boards().itemsIn(shown->id);
        const bool isOnShown =
            std::any_of(onShown.cbegin(), onShown.cend(), [&](const VaviItem &item) { return item.id == id; });
        // Only a copy that is on the shown board is moved off it; otherwise the drop adds and
        // takes nothing away.
        if (isOnShown) {
            moveBetweenPinboards(id, shown->id, boardID);
            return;
        }
    }
    addToPinboard({id}, boardID, std::nullopt);
}

QList<Pinboard> LibraryPinboards::pinboardsContaining(const VaviItem &item) const
{
    // Boards come out in the engine's order, as copies of its records.
    QList<Pinboard> boards;
    for (const Pinboard &board : m_engine.pinboards()) {
        if (board.itemIDs.contains(item.id))
            boards.append(board);
    }
    return boards;
}

std::optional<Pinboard> LibraryPinboards::board(const QUuid &boardID) const
{
    const QList<Pinboard> &boards = m_engine.pinboards();
    const auto found = std::find_if(boards.cbegin(), boards.cend(), [&](const Pinboard &b) { return b.id == boardID; });
    return found == boards.cend() ? std::nullopt : std::optional<Pinboard>(*found);
}

std::optional<Pinboard> LibraryPinboards::shownBoard() const
{
    // Gives nothing both for a section without a board and for one whose board has been deleted.
    if (const std::optional<QUuid> shown = m_hooks.section().board())
        return board(*shown);
    return std::nullopt;
}

} // namespace vavi
