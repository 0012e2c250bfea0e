/*
 * Flattens the library's counts, boards and source applications into one list of rows for the
 * sidebar. `rows` builds the whole list afresh from the view model, and `rebuild` compares it with
 * the held one to choose between a light data change and a full reset. Selection and renaming are
 * not stored in the rows; `data` reads them live from the view model and the UI state. The row
 * operations do not edit the list either, apart from the applications' toggle: they act on the
 * view model or the UI state, whose signals bring the rows up to date.
 */
#include "app/library/sidebar/LibrarySidebarModel.h"

#include "app/library/state/LibraryUIState.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"

using namespace Qt::StringLiterals;

namespace app {

namespace {

using Section = vavi::VaviLibrarySection;

// The texts are views of string literals, which live as long as the program, so the table can be
// constexpr; `rows` makes the strings from them.
struct KindRow {
    vavi::VaviFilter filter;
    QStringView title;
    QStringView symbol;
};

// The kinds in the sidebar's order.
constexpr KindRow kindRows[] = {
    {vavi::VaviFilter::text, u"Text", u"text.alignleft"},
    {vavi::VaviFilter::links, u"Links", u"link"},
    {vavi::VaviFilter::images, u"Images", u"photo"},
    {vavi::VaviFilter::files, u"Files", u"doc"},
    {vavi::VaviFilter::colours, u"Colours", u"circle.lefthalf.filled"},
    {vavi::VaviFilter::code, u"Code", u"chevron.left.forwardslash.chevron.right"},
};

} // namespace

LibrarySidebarModel::LibrarySidebarModel(vavi::VaviLibraryViewModel &model, LibraryUIState &ui, QObject *parent)
    : QAbstractListModel(parent), m_model(model), m_ui(ui)
{
    // Filled directly, with no reset announced, since no view can be attached during construction.
    m_rows = rows();
    for (const auto signal : {&vavi::VaviLibraryViewModel::sectionChanged, &vavi::VaviLibraryViewModel::countsChanged})
        connect(&m_model, signal, this, &LibrarySidebarModel::rebuild);
    connect(&m_model.engine(), &vavi::VaviEngine::pinboardsChanged, this, &LibrarySidebarModel::rebuild);
    // Renaming adds and removes no row, so only that role is announced, over all rows, because one
    // board may stop being renamed as another starts.
    connect(&m_ui, &LibraryUIState::renamingBoardChanged, this, [this] {
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(rowCount() - 1), {renamingRole});
    });
}

// Makes the complete list in display order and changes nothing. Each key has a prefix for its sort
// of row, so a board and an application cannot share one, and `rebuild` relies on keys to tell
// whether a row is still the same.
QList<LibrarySidebarModel::Row> LibrarySidebarModel::rows() const
{
    const vavi::VaviLibraryCounts &counts = m_model.counts();
    QList<Row> made;
    // Only the header added to the still empty list is marked first, so this must run before any
    // other row is made. The count stays unset, which `data` shows as an empty text rather than a
    // zero.
    const auto header = [&](const QString &title) {
        made.append(Row{.kind = Kind::header, .key = u"header."_s + title, .title = title, .first = made.isEmpty()});
    };
    const auto section = [&](const QString &key, const QString &title, const QString &symbol, qint64 count,
                             const Section &shows) {
        made.append(Row{.kind = Kind::section, .key = key, .title = title, .symbol = symbol, .count = count,
                        .section = shows});
    };

    header(u"Library"_s);
    section(u"all"_s, u"All Copies"_s, u"tray"_s, counts.all, Section::all());
    section(u"today"_s, u"Today"_s, u"calendar"_s, counts.today, Section::today());
    section(u"pinned"_s, u"Pinned"_s, u"pin"_s, counts.pinned, Section::pinned());
    header(u"Types"_s);
    for (const KindRow &kind : kindRows)
        section(u"kind."_s + kit::enumName(kind.filter), kind.title.toString(), kind.symbol.toString(),
                counts.kindCount(kind.filter), Section::kind(kind.filter));

    header(u"Pinboards"_s);
    // The key holds the board's id and not its name, so a renamed board is still the same row. A
    // board absent from the counts shows 0.
    for (const vavi::Pinboard &board : m_model.engine().pinboards()) {
        made.append(Row{.kind = Kind::board, .key = u"board."_s + board.id.toString(QUuid::WithoutBraces),
                        .title = board.name, .symbol = board.symbol, .count = counts.pinboards.value(board.id, 0),
                        .section = Section::pinboard(board.id), .board = board.id, .colour = board.color});
    }
    made.append(Row{.kind = Kind::newBoard, .key = u"newBoard"_s, .title = u"New Pinboard"_s, .symbol = u"plus"_s,
                    .muted = true});

    // With no applications counted, the header is left out along with its rows.
    if (!counts.apps.isEmpty()) {
        header(u"Apps"_s);
        // With 9 applications, 6 are listed and the toggle reads "Show All 9"; once flipped, all 9
        // are listed and it reads "Show Fewer". With 6 or fewer they are all listed in either
        // state and there is no toggle.
        const qsizetype listed = m_allApps ? counts.apps.size() : std::min(counts.apps.size(), shownApps);
        for (qsizetype i = 0; i < listed; ++i) {
            const vavi::VaviLibraryApp &app = counts.apps.at(i);
            // The application's id doubles as the row's symbol, and `data` reads it back from
            // there for `appIDRole`.
            made.append(Row{.kind = Kind::app, .key = u"app."_s + app.id, .title = app.name, .symbol = app.id,
                            .count = app.count, .section = Section::app(app.id)});
        }
        if (counts.apps.size() > shownApps) {
            made.append(Row{.kind = Kind::toggle, .key = u"toggle"_s,
                            .title = m_allApps ? u"Show Fewer"_s : u"Show All "_s + QString::number(counts.apps.size()),
                            .symbol = m_allApps ? u"chevron.up"_s : u"chevron.down"_s, .muted = true});
        }
    }
    return made;
}

// Runs on every change of section, counts or boards, so it must not disturb the views when the
// rows are still the same ones.
void LibrarySidebarModel::rebuild()
{
    QList<Row> made = rows();
    // Compares keys in order. A changed title, count or colour passes as the same rows, while an
    // added, removed or moved board does not. The sizes are compared first because this form of
    // `std::equal` reads as many elements from the second list as the first one has.
    const bool sameRows = made.size() == m_rows.size()
                          && std::equal(made.cbegin(), made.cend(), m_rows.cbegin(),
                                        [](const Row &a, const Row &b) { return a.key == b.key; });
    if (sameRows) {
        // The same rows: they are told their content may have changed and keep their views, a
        // name field being typed into among them.
        m_rows = std::move(made);
        // No roles are named, so views read all of them again; this is also how the selection
        // moves after a change of section, as no row stores it.
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
        return;
    }
    // The swap must stand between the two calls, so that views drop their old rows before the list
    // changes and read the new ones after.
    beginResetModel();
    m_rows = std::move(made);
    endResetModel();
}

int LibrarySidebarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant LibrarySidebarModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case kindRole:
        // The name comes from the `EnumNames` table in the header, whose order must follow the
        // cases of `Kind`.
        return kit::enumName(row.kind);
    case keyRole:
        return row.key;
    case titleRole:
        return row.title;
    case symbolRole:
        return row.symbol;
    case trailingRole:
        // An unset count gives an empty text, but a count of 0 is set and shows as "0".
        return row.count ? m_model.locale().toString(*row.count) : QString();
    case selectedRole:
        return row.section && *row.section == m_model.section();
    case mutedRole:
        return row.muted;
    case firstRole:
        return row.first;
    case boardIDRole:
        return row.board.isNull() ? QString() : row.board.toString(QUuid::WithoutBraces);
    case boardColourRole:
        return row.colour;
    case appIDRole:
        return row.kind == Kind::app ? row.symbol : QString();
    case renamingRole:
        // The null test keeps rows without a board from ever counting as renamed.
        return !row.board.isNull() && m_ui.renamingBoard() == row.board;
    default:
        return {};
    }
}

QHash<int, QByteArray> LibrarySidebarModel::roleNames() const
{
    return {{kindRole, "kind"_ba},         {keyRole, "key"_ba},           {titleRole, "title"_ba},
            {symbolRole, "symbol"_ba},     {trailingRole, "trailing"_ba}, {selectedRole, "selected"_ba},
            {mutedRole, "muted"_ba},       {firstRole, "first"_ba},       {boardIDRole, "boardID"_ba},
            {boardColourRole, "boardColour"_ba}, {appIDRole, "appID"_ba}, {renamingRole, "renaming"_ba}};
}

void LibrarySidebarModel::choose(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // A copy: showing the section rebuilds the rows.
    const Row chosen = m_rows.at(row);
    switch (chosen.kind) {
    case Kind::header:
        return;
    case Kind::section:
    case Kind::board:
    case Kind::app:
        if (chosen.section)
            m_model.setSection(*chosen.section);
        return;
    // The board is made before it is named as the one being renamed, since its id exists only
    // then. The section shown stays as it was.
    case Kind::newBoard: {
        const vavi::Pinboard board = m_model.pinboards().newPinboard(u"New Pinboard"_s);
        m_ui.setRenamingBoard(board.id);
        return;
    }
    // The flag is the list's own state and no outside signal follows it, so the rebuild is called
    // here. The toggle row exists only above 6 applications, so the number of rows changes and the
    // list is reset.
    case Kind::toggle:
        m_allApps = !m_allApps;
        rebuild();
        return;
    }
}

// Text that is no UUID parses to the null id, which is turned into no value here, so the callers
// do nothing for a malformed or empty id.
std::optional<QUuid> LibrarySidebarModel::idOf(const QString &id)
{
    const QUuid uuid = QUuid::fromString(id);
    return uuid.isNull() ? std::nullopt : std::optional(uuid);
}

void LibrarySidebarModel::rename(const QString &boardID)
{
    if (const std::optional<QUuid> board = idOf(boardID))
        m_ui.setRenamingBoard(board);
}

void LibrarySidebarModel::commitRename(const QString &boardID, const QString &name)
{
    const std::optional<QUuid> board = idOf(boardID);
    if (!board || m_ui.renamingBoard() != board)
        return;
    // The renaming state is cleared last; a second commit for the same board then fails the test
    // above and does not rename again.
    m_model.pinboards().renamePinboard(*board, name);
    m_ui.setRenamingBoard(std::nullopt);
}

void LibrarySidebarModel::cancelRename(const QString &boardID)
{
    const std::optional<QUuid> board = idOf(boardID);
    // A cancel arriving after another board has begun to be renamed must not end that one.
    if (board && m_ui.renamingBoard() == board)
        m_ui.setRenamingBoard(std::nullopt);
}

void LibrarySidebarModel::edit(const QString &boardID)
{
    // Both steps are needed: the board's page counts its editor as open only when the section's
    // board and the edited board are the same.
    if (const std::optional<QUuid> board = idOf(boardID)) {
        m_model.setSection(Section::pinboard(*board));
        m_ui.setEditingBoard(board);
    }
}

void LibrarySidebarModel::remove(const QString &boardID)
{
    if (const std::optional<QUuid> board = idOf(boardID))
        m_model.pinboards().deletePinboard(*board);
}

void LibrarySidebarModel::dropCopy(const QString &copyID, const QString &boardID)
{
    const std::optional<QUuid> board = idOf(boardID);
    const std::optional<QUuid> copy = idOf(copyID);
    if (board && copy)
        m_model.pinboards().drop(*copy, *board);
}

} // namespace app
