/*
 * Presents the engine's pinboards as a flat list model with one chosen row, and passes adding,
 * deleting and drag reordering on to the engine or the library. Changes in either come back
 * through refresh(), which rebuilds the rows, replaces them with the smallest model change it can,
 * and then announces the pin line and the choice if they differ from what was last shown. The
 * choice is stored as an id and resolved to a row on each read, so it survives reordering.
 */
#include "app/settings/pages/SettingsPinboards.h"

#include "app/settings/pages/BoardReorder.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "core/texts/VaviPanelText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Empty or unreadable text gives no id, which callers use to mean no board.
std::optional<QUuid> boardID(const QString &text)
{
    const QUuid id = QUuid::fromString(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

// The upper-case form without braces is what views receive and hand back; boardID() reads it
// again, as parsing ignores case.
QString idText(const QUuid &id)
{
    return id.isNull() ? QString() : id.toString(QUuid::WithoutBraces).toUpper();
}

// The one row that moved, when `after` is `before` with one row taken out and put back
// elsewhere: its index before, and the index before which it goes in the old list.
std::optional<std::pair<qsizetype, qsizetype>> singleMove(const QList<QUuid> &before, const QList<QUuid> &after)
{
    if (before.size() != after.size())
        return std::nullopt;
    // Skips the rows that agree at both ends, leaving the stretch from first to last that differs.
    // From A B C D to A C D B that is 1 to 3.
    qsizetype first = 0;
    while (first < before.size() && before[first] == after[first])
        ++first;
    qsizetype last = before.size() - 1;
    while (last > first && before[last] == after[last])
        --last;
    // Equal or empty lists end up here, and so does a single replaced id, which is not a move.
    if (first >= last)
        return std::nullopt;
    // The rows between must be the same ones shifted by one place. A C D B gives the pair 1 and 4,
    // row 1 going past the end; A D B C gives 3 and 1. A swap of two neighbours fits both cases
    // and is reported as a move down.
    const auto same = [](auto a, auto b, qsizetype n) { return std::equal(a, a + n, b); };
    // Down: the first row went to the last place, the rows between moved up by one.
    if (after[last] == before[first] && same(before.begin() + first + 1, after.begin() + first, last - first))
        return std::pair{first, last + 1};
    // Up: the last row went to the first place.
    if (after[first] == before[last] && same(before.begin() + first, after.begin() + first + 1, last - first))
        return std::pair{last, first};
    return std::nullopt;
}

} // namespace

SettingsPinboards::Look SettingsPinboards::newBoardLook(qsizetype existing)
{
    const QStringList &colors = vavi::LibraryPinboards::pinboardColors();
    const QStringList &symbols = vavi::LibraryPinboards::pinboardSymbols();
    // The colour runs one step ahead of the symbol and both wrap around: with no boards yet, the
    // new one takes the second colour and the first symbol. Neither list may be empty, since its
    // size is the divisor.
    const qsizetype n = std::max<qsizetype>(existing, 0);
    return {colors[(n + 1) % colors.size()], symbols[n % symbols.size()]};
}

QString SettingsPinboards::pinLine(qsizetype pins, const QLocale &locale)
{
    return locale.toString(pins) + (pins == 1 ? u" pin"_s : u" pins"_s)
           + u", shared with Pellmar Corvel. Pins and pinboards never expire."_s;
}

SettingsPinboards::SettingsPinboards(QObject *parent)
    : QAbstractListModel(parent)
{
}

SettingsPinboards::~SettingsPinboards() = default;

QObject *SettingsPinboards::engine() const
{
    return m_engine.data();
}

void SettingsPinboards::setEngine(QObject *engine)
{
    auto *typed = qobject_cast<vavi::VaviEngine *>(engine);
    if (typed == m_engine)
        return;
    // The old engine must stop calling refresh() before it is replaced, or its changes would still
    // reach this model.
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = typed;
    if (m_engine) {
        connect(m_engine, &vavi::VaviEngine::pinboardsChanged, this, &SettingsPinboards::refresh);
        connect(m_engine, &vavi::VaviEngine::pinsChanged, this, &SettingsPinboards::refresh);
    }
    // Rows, pins and choice already belong to the new engine when the change is announced.
    refresh();
    Q_EMIT engineChanged();
}

QObject *SettingsPinboards::library() const
{
    return m_library.data();
}

void SettingsPinboards::setLibrary(QObject *library)
{
    auto *typed = qobject_cast<vavi::VaviLibraryViewModel *>(library);
    if (typed == m_library)
        return;
    if (m_library)
        disconnect(m_library, nullptr, this, nullptr);
    m_library = typed;
    // The library only supplies the counts; the boards themselves come from the engine.
    if (m_library)
        connect(m_library, &vavi::VaviLibraryViewModel::countsChanged, this, &SettingsPinboards::refresh);
    refresh();
    Q_EMIT libraryChanged();
}

// The first row stands in when nothing is selected or the selected board is gone, so there is a
// choice whenever there are rows. Everything that shows the choice goes through here, not through
// the stored id.
std::optional<qsizetype> SettingsPinboards::chosenIndex() const
{
    if (m_rows.isEmpty())
        return std::nullopt;
    if (m_selected) {
        const auto found = std::ranges::find(m_rows, *m_selected, &Row::id);
        if (found != m_rows.end())
            return found - m_rows.begin();
    }
    return 0;
}

QVariantMap SettingsPinboards::selectedBoard() const
{
    const std::optional<qsizetype> chosen = chosenIndex();
    if (!chosen)
        return {};
    const Row &row = m_rows[*chosen];
    return {{u"id"_s, idText(row.id)}, {u"name"_s, row.name}, {u"color"_s, row.color}, {u"symbol"_s, row.symbol}};
}

QString SettingsPinboards::selectedID() const
{
    const std::optional<qsizetype> chosen = chosenIndex();
    return chosen ? idText(m_rows[*chosen].id) : QString();
}

QString SettingsPinboards::selectedName() const
{
    const std::optional<qsizetype> chosen = chosenIndex();
    return chosen ? m_rows[*chosen].name : QString();
}

QString SettingsPinboards::dragging() const
{
    return m_dragging ? idText(*m_dragging) : QString();
}

QString SettingsPinboards::pinLine() const
{
    return pinLine(m_pins, QLocale());
}

int SettingsPinboards::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows themselves have no children.
    return parent.isValid() ? 0 : count();
}

QVariant SettingsPinboards::data(const QModelIndex &index, int role) const
{
    // Refuses indexes that are out of range, belong to another model or have a parent, so the row
    // can be used below without a check.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const qsizetype at = index.row();
    const Row &row = m_rows[at];
    const std::optional<qsizetype> chosen = chosenIndex();
    switch (role) {
    case BoardIDRole:
        return idText(row.id);
    case NameRole:
        return row.name;
    case BoardColourRole:
        return row.color;
    case SymbolRole:
        return row.symbol;
    case CountTextRole:
        return row.countText;
    case ChosenRole:
        return chosen == at;
    case SeparatedRole:
        // The first row, the chosen row and the one just after it have no separator. With five
        // rows and row 2 chosen, only rows 1 and 4 have one.
        return at > 0 && chosen != at && chosen != at - 1;
    case DimmedRole:
        // Without a drag the optional is empty and equals no id.
        return m_dragging == row.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> SettingsPinboards::roleNames() const
{
    return {{BoardIDRole, "boardID"},       {NameRole, "name"},     {BoardColourRole, "boardColour"},
            {SymbolRole, "symbol"},         {CountTextRole, "countText"}, {ChosenRole, "chosen"},
            {SeparatedRole, "separated"},   {DimmedRole, "dimmed"}};
}

void SettingsPinboards::select(const QString &id)
{
    // An unreadable id clears the selection, which makes the first row the chosen one.
    m_selected = boardID(id);
    // The ids stay the same, but this still reports all rows as changed, which the chosen and
    // separated roles need.
    refresh();
}

QString SettingsPinboards::add()
{
    if (!m_engine)
        return {};
    // The number of boards is taken before the new one joins them, as newBoardLook() expects.
    const Look look = newBoardLook(m_engine->pinboards().size());
    const vavi::Pinboard board = m_engine->boards().add(u"New Pinboard"_s, look.color, look.symbol);
    m_selected = board.id;
    // Needed even if the engine has already announced the board, because the selection was set
    // only after that call returned.
    refresh();
    return idText(board.id);
}

void SettingsPinboards::deleteBoard(const QString &id)
{
    const std::optional<QUuid> named = boardID(id);
    // Cleared for an unknown id as well; the choice then falls to the first remaining row.
    m_selected.reset();
    if (named && m_engine && std::ranges::find(m_engine->pinboards(), *named, &vavi::Pinboard::id) != m_engine->pinboards().end()) {
        // The library leaves the board's section when it shows it; without one the engine deletes.
        if (m_library)
            m_library->pinboards().deletePinboard(*named);
        else
            m_engine->boards().remove(*named);
    }
    refresh();
}

void SettingsPinboards::startDrag(const QString &id)
{
    setDragging(boardID(id));
}

void SettingsPinboards::enterRow(const QString &id)
{
    const std::optional<QUuid> board = boardID(id);
    if (!board || !m_engine)
        return;
    // Entering a row leaves the drag running; only dropOnRow() and endDrag() finish it.
    BoardReorder(*board, *m_engine, m_dragging).dropEntered();
}

bool SettingsPinboards::dropOnRow(const QString &id)
{
    // The row's delegate ends the drag; the drag state changes through here so views hear of it.
    std::optional<QUuid> dragging = m_dragging;
    // With an unreadable id or no engine the drag is ended, yet the drop still counts as taken.
    bool taken = true;
    if (const std::optional<QUuid> board = boardID(id); board && m_engine)
        taken = BoardReorder(*board, *m_engine, dragging).performDrop();
    else
        dragging.reset();
    setDragging(dragging);
    return taken;
}

void SettingsPinboards::endDrag()
{
    setDragging(std::nullopt);
}

void SettingsPinboards::setDragging(std::optional<QUuid> dragging)
{
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    // Without rows there is no valid index to report. Only the dimming depends on the drag, so
    // views need not reread the other roles.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {DimmedRole});
    Q_EMIT draggingChanged();
}

void SettingsPinboards::refresh()
{
    const QList<vavi::Pinboard> boards = m_engine ? m_engine->pinboards() : QList<vavi::Pinboard>();
    const QLocale locale;
    QList<Row> rows;
    rows.reserve(boards.size());
    for (const vavi::Pinboard &board : boards) {
        // The library's count wins where it has one for this board; otherwise the number of items
        // the board holds is used.
        const qint64 copies = m_library ? m_library->counts().pinboards.value(board.id, board.itemIDs.size())
                                        : board.itemIDs.size();
        rows.append({board.id, board.name, board.color, board.symbol,
                     vavi::VaviPanelText::countText(copies, vavi::VaviFilter::all, locale)});
    }
    // Must come before the choice is worked out, since chosenIndex() searches the rows now in
    // place.
    replaceRows(std::move(rows));

    const qsizetype pins = m_engine ? m_engine->pins().size() : 0;
    if (pins != m_pins) {
        m_pins = pins;
        Q_EMIT pinLineChanged();
    }
    const std::optional<qsizetype> chosen = chosenIndex();
    const QUuid choice = chosen ? m_rows[*chosen].id : QUuid();
    const QString name = chosen ? m_rows[*chosen].name : QString();
    // Compared with what was last announced, so renaming the chosen board, or losing it to
    // another, is reported, while a refresh that changes neither stays silent.
    if (choice != m_shownChoice || name != m_shownChoiceName) {
        m_shownChoice = choice;
        m_shownChoiceName = name;
        Q_EMIT selectionChanged();
    }
}

// Picks the mildest model change that fits: none when the ids are the same, a move when one row
// changed place, otherwise a reset. A reset makes views rebuild their rows, which would disturb a
// drag in progress.
void SettingsPinboards::replaceRows(QList<Row> rows)
{
    const auto ids = [](const QList<Row> &list) {
        QList<QUuid> out;
        out.reserve(list.size());
        for (const Row &row : list)
            out.append(row.id);
        return out;
    };
    const QList<QUuid> before = ids(m_rows);
    const QList<QUuid> after = ids(rows);
    if (before == after) {
        m_rows = std::move(rows);
    } else if (const auto move = singleMove(before, after)) {
        // Qt counts the destination in the list as it was before the move, which is how
        // singleMove() gives it: row 1 sent to the end of four rows has destination 4, not 3. The
        // rows must be swapped between the begin and end calls.
        beginMoveRows({}, static_cast<int>(move->first), static_cast<int>(move->first), {}, static_cast<int>(move->second));
        m_rows = std::move(rows);
        endMoveRows();
    } else {
        // One board replaced by another also needs a reset, but leaves the count as it was.
        const bool countChanges = before.size() != after.size();
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
        // After a reset views read everything again, so the data change below would be redundant.
        return;
    }
    // Names, counts, the choice and the lines may all read differently now.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1));
}

} // namespace app
