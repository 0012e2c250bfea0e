/*
 * Presents the library's groups as one flat list of rows, headers and copies alike. A change of
 * the groups goes through rebuild, which compares row keys and tells the view of changed content,
 * of insertions and removals, or of a reset. Texts are worked out when first asked for and kept in
 * two layers: m_texts has one slot per row and must keep step with m_rows, while m_facts is kept
 * per copy and outlives a rebuild. Selecting, pasting, sorting and choosing a layout are passed to
 * the view model, whose signals bring changes back here.
 */
#include "app/library/list/LibraryListModel.h"

#include "app/library/list/LibraryCopyDrag.h"

#include "app/library/list/LibraryFileSizes.h"
#include "app/library/list/LibraryLanguages.h"
#include "app/common/pictures/RowPicture.h"
#include "app/common/pictures/ViewPictures.h"
#include "app/common/ViewText.h"
#include "core/capture/VaviPaster.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "core/texts/VaviLibraryText.h"
#include "core/texts/VaviPanelText.h"
#include "kit/foundation/EnumNames.h"

#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Names the style of the row's title. Sensitivity comes before all else; a colour or code copy has
// its own style only while it has no custom title, and an empty custom title counts as none.
QString titleCase(const vavi::VaviItem &item)
{
    const bool customTitle = item.customTitle && !item.customTitle->isEmpty();
    if (item.isSensitive)
        return u"sensitive"_s;
    if (item.kind == vavi::VaviKind::color && !customTitle)
        return u"colour"_s;
    if (item.kind == vavi::VaviKind::code && !customTitle)
        return u"code"_s;
    return u"plain"_s;
}

const QList<int> selectionRoles{LibraryListModel::selectedRole, LibraryListModel::separatorRole};

} // namespace

LibraryListModel::LibraryListModel(Services services, QObject *parent)
    : QAbstractListModel(parent), m_services(std::move(services)), m_drag(m_services.model.engine())
{
    vavi::VaviLibraryViewModel &model = m_services.model;
    // A row dragged onto a pinboard must arrive as the copy itself.
    m_drag.setDataMaker(&LibraryCopyDrag::mimeData);
    m_selected = model.selectedID();
    rebuild();
    updateEmptyFace();
    connect(&model, &vavi::VaviLibraryViewModel::groupsChanged, this, &LibraryListModel::rebuild);
    connect(&model, &vavi::VaviLibraryViewModel::selectedIDChanged, this, &LibraryListModel::followSelection);
    connect(&model, &vavi::VaviLibraryViewModel::queryChanged, this, &LibraryListModel::updateEmptyFace);
    connect(&model, &vavi::VaviLibraryViewModel::sectionChanged, this, &LibraryListModel::updateEmptyFace);
    connect(&model, &vavi::VaviLibraryViewModel::layoutChanged, this, &LibraryListModel::layoutChanged);
    connect(&model.engine(), &vavi::VaviEngine::problemChanged, this, &LibraryListModel::updateEmptyFace);
    connect(&model, &vavi::VaviLibraryViewModel::textsChanged, this, &LibraryListModel::forgetTexts);
    // Only the pinned role is named, since the kept texts do not depend on pins. An empty model
    // has no first row to report.
    connect(&model.engine(), &vavi::VaviEngine::pinsChanged, this, [this] {
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(rowCount() - 1), {pinnedRole});
    });
    connect(&m_services.fileSizes, &LibraryFileSizes::sizeKnown, this, [this](const QString &path) {
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            const Row &row = m_rows.at(r);
            if (row.index < 0)
                continue;
            const vavi::VaviItem &item = itemOf(row);
            if (item.kind == vavi::VaviKind::file && item.filePaths && item.filePaths->size() == 1
                && item.filePaths->constFirst() == path) {
                // The kept line was made before the size was known; dropping the slot makes
                // textsOf ask factsOf again.
                m_texts[r].reset();
                announce(static_cast<int>(r), {detailRole});
            }
        }
    });
}

void LibraryListModel::rebuild()
{
    const QList<vavi::VaviLibraryGroup> &groups = m_services.model.groups();
    QList<Row> rows;
    QHash<QString, int> titles;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const vavi::VaviLibraryGroup &group = groups.at(g);
        if (group.title) {
            // Two groups may share a title (a calendar that repeats a day name); the second and
            // later ones get a number so every header keeps an identity of its own.
            const int seen = titles[*group.title]++;
            // The first group titled Monday gets the key "group.Monday", the third
            // "group.Monday#3".
            QString key = u"group."_s + *group.title;
            if (seen > 0)
                key += u'#' + QString::number(seen + 1);
            rows.append(Row{.group = g, .index = -1, .key = std::move(key)});
        }
        for (qsizetype i = 0; i < group.items.size(); ++i)
            rows.append(Row{.group = g, .index = i, .key = group.items.at(i).id.toString(QUuid::WithoutBraces)});
    }

    // One moment is taken for the whole rebuild, so the rows' dates agree with one another.
    m_now = m_services.now ? m_services.now() : kit::Date();
    // Only keys are compared. An edited copy keeps its id and therefore its key, so an edit in
    // place takes the first branch.
    const bool sameRows = rows.size() == m_rows.size()
                          && std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
                                        [](const Row &a, const Row &b) { return a.key == b.key; });
    if (sameRows) {
        // The same copies in the same places: the rows are told their content may have changed,
        // and the list keeps its place.
        m_groups = groups;
        // Rows point into m_groups by position, so both are replaced together even when the keys
        // match. m_rowOf can stay, because each id keeps its row number.
        m_rows = std::move(rows);
        forgetTexts();
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    } else if (moveTo(groups, rows)) {
        // The rows that stayed may show another date or hairline now; their copies' facts are
        // kept, so telling them costs what their few drawn rows read.
        forgetTexts();
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    } else {
        beginResetModel();
        m_groups = groups;
        m_rows = std::move(rows);
        forgetTexts();
        indexRows();
        endResetModel();
    }
    // This has to wait until m_rowOf fits the new rows, as it decides whose facts are dropped.
    forgetUnlistedFacts();
    updateEmptyFace();
    const bool empty = m_services.model.items().isEmpty();
    if (empty != m_isEmpty) {
        m_isEmpty = empty;
        Q_EMIT emptyChanged();
    }
}

// Tries to reach the new rows by removals and insertions alone, and answers whether it did. It
// counts the runs of rows that come or go, removes the old ones, switches to the new groups and
// inserts the new ones. False is returned before anything has changed, so the caller can still
// reset.
bool LibraryListModel::moveTo(const QList<vavi::VaviLibraryGroup> &groups, QList<Row> rows)
{
    QHash<QString, qsizetype> wasAt;
    wasAt.reserve(m_rows.size());
    for (qsizetype r = 0; r < m_rows.size(); ++r)
        wasAt.insert(m_rows.at(r).key, r);
    QHash<QString, qsizetype> isAt;
    isAt.reserve(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r)
        isAt.insert(rows.at(r).key, r);
    // The rows that stay must keep their order; a resorted list is reset. Many scattered
    // changes are a reset too: each removal or insertion moves the rows after it.
    constexpr int mostRanges = 32;
    int ranges = 0;
    qsizetype lastStaying = -1;
    bool inGap = false;
    // Going from A B C D to A X Y C E, the runs are X Y, E, B and D, which makes four ranges.
    // Going from A B to B A, B was at 1 and A at 0, so the order is broken and the answer is
    // false.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const auto found = wasAt.constFind(rows.at(r).key);
        if (found == wasAt.constEnd()) {
            ranges += inGap ? 0 : 1;
            inGap = true;
            continue;
        }
        inGap = false;
        if (*found < lastStaying)
            return false;
        lastStaying = *found;
    }
    inGap = false;
    for (const Row &row : std::as_const(m_rows)) {
        const bool goes = !isAt.contains(row.key);
        ranges += goes && !inGap ? 1 : 0;
        inGap = goes;
    }
    if (ranges > mostRanges)
        return false;

    // Removals first, from the bottom, while the rows still read the groups they were made of.
    for (qsizetype last = m_rows.size() - 1; last >= 0;) {
        if (isAt.contains(m_rows.at(last).key)) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !isAt.contains(m_rows.at(first - 1).key))
            --first;
        // The view must be told before m_rows shrinks. m_texts is cut at the same place so that
        // each slot still belongs to its row, and m_rowOf is renewed before the view may read
        // again.
        beginRemoveRows(QModelIndex(), static_cast<int>(first), static_cast<int>(last));
        m_rows.remove(first, last - first + 1);
        m_texts.remove(first, last - first + 1);
        indexRows();
        endRemoveRows();
        last = first - 1;
    }
    // The rows left are the new list's rows that stayed, in the same order: they take their
    // places in the new groups, then the new rows come in between them.
    QList<Row> staying;
    staying.reserve(m_rows.size());
    // The staying rows are taken from the new list, since only there do group and index fit the
    // new groups. Their number and order match what is left in m_rows, so m_texts still lines up.
    for (const Row &row : std::as_const(rows)) {
        if (wasAt.contains(row.key))
            staying.append(row);
    }
    m_groups = groups;
    m_rows = std::move(staying);
    // Working from the top, everything above `first` is already in its final place, so a position
    // in `rows` is also the right insertion point in m_rows.
    for (qsizetype first = 0; first < rows.size();) {
        if (wasAt.contains(rows.at(first).key)) {
            ++first;
            continue;
        }
        qsizetype last = first;
        while (last + 1 < rows.size() && !wasAt.contains(rows.at(last + 1).key))
            ++last;
        beginInsertRows(QModelIndex(), static_cast<int>(first), static_cast<int>(last));
        m_rows.insert(first, last - first + 1, Row{});
        m_texts.insert(first, last - first + 1, std::nullopt);
        for (qsizetype r = first; r <= last; ++r)
            m_rows[r] = rows.at(r);
        indexRows();
        endInsertRows();
        first = last + 1;
    }
    indexRows();
    return true;
}

// Stores row numbers, so it must run again whenever rows shift. Headers are left out; if an id
// were listed twice, its last row would win.
void LibraryListModel::indexRows()
{
    m_rowOf.clear();
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        if (m_rows.at(r).index >= 0)
            m_rowOf.insert_or_assign(itemOf(m_rows.at(r)).id, static_cast<int>(r));
    }
}

void LibraryListModel::followSelection()
{
    const std::optional<QUuid> now = m_services.model.selectedID();
    if (now == m_selected)
        return;
    // m_selected changes before the notices go out, because data and separatorUnder read it when
    // the view asks back.
    const std::optional<QUuid> before = std::exchange(m_selected, now);
    // The selected row and the row above it draw differently: fill, and the hairline that
    // would touch the fill.
    for (const std::optional<QUuid> &id : {before, now}) {
        if (!id)
            continue;
        const int row = rowOf(*id);
        if (row < 0)
            continue;
        announce(row, selectionRoles);
        if (row > 0)
            announce(row - 1, selectionRoles);
    }
    if (now) {
        const int row = rowOf(*now);
        if (row >= 0)
            Q_EMIT showRequested(row);
    }
}

void LibraryListModel::updateEmptyFace()
{
    // As in the panel, the problem is why the list is empty while the history holds nothing; a
    // section that is empty beside copies elsewhere still says why it is.
    const vavi::VaviEngine &engine = m_services.model.engine();
    const std::optional<QString> problem = engine.history().isEmpty() ? engine.problem() : std::nullopt;
    LibraryListTexts::EmptyFace face =
        LibraryListTexts::emptyFace(m_services.model.query(), m_services.model.section(), problem);
    // The query is the user's text and stays as typed; the fixed texts read as on this desktop.
    if (face.symbol != u"magnifyingglass"_s)
        face.title = viewText(face.title);
    face.message = viewText(face.message);
    if (face == m_empty)
        return;
    m_empty = std::move(face);
    Q_EMIT emptyFaceChanged();
}

void LibraryListModel::announce(int row, const QList<int> &roles)
{
    Q_EMIT dataChanged(index(row), index(row), roles);
}

bool LibraryListModel::isEmpty() const
{
    return m_isEmpty;
}

QString LibraryListModel::layoutName() const
{
    return kit::enumName(m_services.model.layout());
}

int LibraryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

// True when another copy follows in the same group and that copy is not the selected one. Of three
// copies with the third selected, only the first answers true: the second touches the selection
// and the third ends the group.
bool LibraryListModel::separatorUnder(const Row &row) const
{
    const vavi::VaviItemSlice &items = m_groups.at(row.group).items;
    if (row.index + 1 >= items.size())
        return false;
    return !m_selected || items.at(row.index + 1).id != *m_selected;
}

QVariant LibraryListModel::data(const QModelIndex &index, int role) const
{
    // Refuses an index of another model or past the end, so the row lookup below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    if (role == keyRole)
        return row.key;
    if (role == headerRole)
        return row.index < 0;
    // A header has a title and nothing more; it must leave here, since the roles below need a
    // copy.
    if (row.index < 0) {
        if (role == titleRole)
            return LibraryListTexts::shownTitle(m_groups.at(row.group).title.value_or(QString()));
        return {};
    }
    const vavi::VaviItem &item = itemOf(row);
    switch (role) {
    case titleRole:
        return textsOf(index.row()).title;
    case titleCaseRole:
        return titleCase(item);
    case copyIDRole:
        // Upper case, whereas the row's key holds the same id in lower case; the two strings do
        // not compare equal.
        return item.id.toString(QUuid::WithoutBraces).toUpper();
    case dateRole:
        return textsOf(index.row()).date;
    case detailRole:
        return textsOf(index.row()).detail;
    case pictureRole:
        return QVariant::fromValue(RowPicture::of(item));
    case selectedRole:
        return m_selected && item.id == *m_selected;
    case pinnedRole:
        return m_services.model.engine().boards().isPinned(item.id);
    case separatorRole:
        return separatorUnder(row);
    default:
        return {};
    }
}

// Fills the row's slot on first use. The reference points into m_texts and is good only until that
// slot is reset or the rows change. The row must be a copy's, not a header's.
const LibraryListModel::RowTexts &LibraryListModel::textsOf(qsizetype row) const
{
    std::optional<RowTexts> &kept = m_texts[row];
    if (!kept) {
        const vavi::VaviItem &item = itemOf(m_rows.at(row));
        const vavi::VaviLibraryViewModel &model = m_services.model;
        // The facts come from the cache kept per copy; the date is worked out here because it
        // depends on m_now, which each rebuild renews.
        const CopyFacts &facts = factsOf(item);
        const vavi::VaviLibraryText::RowLine line =
            vavi::VaviLibraryText::rowLine(item, facts.facts, m_now, model.calendar(), model.locale());
        kept = RowTexts{
            .title = facts.title,
            .date = line.date,
            .detail = LibraryListTexts::shownTitle(line.facts),
        };
    }
    return *kept;
}

// Gathers the values the kept facts are checked against and makes the facts anew when any of them
// differs. When a file's size arrives, fileSize goes from none to a number, so the sources no
// longer match. Asking for the size is also what starts the measuring of a path not seen before.
const LibraryListModel::CopyFacts &LibraryListModel::factsOf(const vavi::VaviItem &item) const
{
    const vavi::VaviLibraryViewModel &model = m_services.model;
    CopyFacts::Source source{
        .fingerprint = item.fingerprint,
        .customTitle = item.customTitle,
        .details = item.details,
        .sensitive = item.isSensitive,
        .linkTitle = item.linkTitle,
        .colorHex = item.colorHex,
        .language = m_services.languages.language(item),
        .fileSize = m_services.fileSizes.size(item),
        .locale = model.locale(),
    };
    const auto found = m_facts.find(item.id);
    if (found != m_facts.end() && found->second.source == source)
        return found->second;
    // The source is copied rather than moved, as the initialisers after it still read it.
    CopyFacts made{
        .source = source,
        .title = LibraryListTexts::shownTitle(vavi::VaviPanelText::title(item)),
        // A sensitive copy's row never shows what it holds, so nothing of it is worked out.
        .facts = item.isSensitive ? QStringList()
                                  : vavi::VaviLibraryText::facts(item, source.language, source.fileSize, source.locale),
    };
    return m_facts.insert_or_assign(item.id, std::move(made)).first->second;
}

// Also gives m_texts its size, one empty slot per row, so it must follow any replacement of
// m_rows.
void LibraryListModel::forgetTexts()
{
    m_texts = QList<std::optional<RowTexts>>(m_rows.size());
}

// Keeps m_facts no larger than the current list; a copy that comes back later has its facts worked
// out again.
void LibraryListModel::forgetUnlistedFacts()
{
    std::erase_if(m_facts, [this](const auto &entry) { return !m_rowOf.contains(entry.first); });
}

QHash<int, QByteArray> LibraryListModel::roleNames() const
{
    return {{keyRole, "key"_ba},           {headerRole, "isHeader"_ba},    {titleRole, "title"_ba},
            {titleCaseRole, "titleCase"_ba}, {copyIDRole, "copyID"_ba},      {dateRole, "date"_ba},
            {detailRole, "detail"_ba},     {pictureRole, "picture"_ba},    {selectedRole, "selected"_ba},
            {pinnedRole, "pinned"_ba},     {separatorRole, "separator"_ba}};
}

// Hands out a copy of the record, so a caller can act on it even if that rebuilds the list.
// Headers and rows out of range give none, which is why the methods below do nothing for them.
std::optional<vavi::VaviItem> LibraryListModel::itemAt(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).index < 0)
        return std::nullopt;
    return itemOf(m_rows.at(row));
}

int LibraryListModel::rowOf(const QUuid &id) const
{
    const auto found = m_rowOf.find(id);
    return found == m_rowOf.end() ? -1 : found->second;
}

int LibraryListModel::selectedRow() const
{
    return m_selected ? rowOf(*m_selected) : -1;
}

// Nothing is marked here: the view model's selectedIDChanged leads to followSelection, which
// updates the rows.
void LibraryListModel::select(int row)
{
    if (const std::optional<vavi::VaviItem> item = itemAt(row))
        m_services.model.setSelectedID(item->id);
}

void LibraryListModel::paste(int row)
{
    if (const std::optional<vavi::VaviItem> item = itemAt(row))
        m_services.model.paste(*item, std::nullopt, {});
}

void LibraryListModel::pressed(int row)
{
    if (const std::optional<vavi::VaviItem> item = itemAt(row))
        m_drag.prepare(*item);
}

void LibraryListModel::dragged(int row, QQuickItem *source)
{
    if (const std::optional<vavi::VaviItem> item = itemAt(row))
        m_drag.start(*item, source);
}

void LibraryListModel::released()
{
    m_drag.cancel();
}

// Asked for once and then kept, an empty answer included, so a browser changed later is not
// noticed by this model.
QString LibraryListModel::browserName()
{
    if (!m_browserName)
        m_browserName = m_services.browserName ? m_services.browserName() : QString();
    return *m_browserName;
}


// Keeps the tree whose values it returns, because choose looks its path up in m_menu. A path is
// therefore good only for the menu built last; a header or a missing row clears the menu, and
// choose then does nothing.
QVariantList LibraryListModel::menu(int row)
{
    const std::optional<vavi::VaviItem> item = itemAt(row);
    if (!item) {
        m_menu = {};
        return {};
    }
    vavi::VaviLibraryViewModel &model = m_services.model;
    const vavi::VaviEngine &engine = model.engine();
    const bool needsBrowser = item->kind == vavi::VaviKind::link;
    const LibraryMenuState state{
        .item = *item,
        .pinned = engine.boards().isPinned(item->id),
        .boards = engine.pinboards(),
        .shownBoard = model.currentPinboard(),
        .pasteTitle = pasteButtonTitle(engine.paster() && engine.paster()->isTrusted(), model.target()),
        .browserName = needsBrowser ? browserName() : QString(),
        .canShare = m_services.canShare && m_services.canShare(),
    };
    m_menu = Menu{.item = *item, .entries = libraryItemMenu(state)};
    return libraryMenuValues(m_menu.entries);
}

void LibraryListModel::choose(const QString &path)
{
    if (!m_menu.item)
        return;
    const LibraryMenuEntry *chosen = libraryMenuEntryAt(m_menu.entries, path);
    if (!chosen)
        return;
    // The entry runs on copies of what the menu was built from: forgetting the copy may rebuild
    // the list and the next menu may replace this one.
    const LibraryMenuEntry entry = *chosen;
    const vavi::VaviItem item = *m_menu.item;
    performLibraryMenuEntry(entry, item, m_services.model, m_services.actions.closures());
}

QStringList LibraryListModel::sortTitles() const
{
    return LibraryListTexts::sortMenuTitles(m_services.model.sort());
}

// The number is a position in the order of allCases; one outside that range, such as -1, is
// ignored.
void LibraryListModel::chooseSort(int index)
{
    const auto cases = kit::allCases<vavi::VaviLibrarySort>();
    if (index < 0 || static_cast<std::size_t>(index) >= cases.size())
        return;
    m_services.model.setSort(cases[static_cast<std::size_t>(index)]);
}

// Takes a name as layoutName gives it; an unknown name leaves the layout as it is.
void LibraryListModel::chooseLayout(const QString &name)
{
    if (const std::optional<vavi::VaviLibraryLayout> layout = kit::enumFromName<vavi::VaviLibraryLayout>(name))
        m_services.model.setLayout(*layout);
}

} // namespace app
