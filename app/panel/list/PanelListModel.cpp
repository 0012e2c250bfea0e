/*
 * Adds to the panel's row list what each row draws and passes pointer actions on as signals or
 * calls. Rows are not copied: the proxy maps straight onto the source list, and the extra roles
 * are worked out on request from the row, the selection, the paste stack and the hover. Changes to
 * that state are therefore announced as role changes, while values shared by all rows are cached
 * and announced only when they differ. Age lines are redrawn once the earliest moment one of them
 * may change has passed. Scroll requests are gathered and sent from the event loop, after the
 * search has settled.
 */
#include "app/panel/list/PanelListModel.h"

#include "app/panel/list/PanelMarks.h"
#include "app/panel/list/PanelRowLook.h"
#include "app/common/pictures/RowPicture.h"
#include "app/common/ViewText.h"
#include "core/texts/VaviPanelText.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/VaviPanelModel.h"
#include "kit/foundation/EnumNames.h"
#include "kit/foundation/UuidText.h"

#include <QLocale>

#include <utility>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The roles that data() derives from the selection, the paste stack or the hover. A role that
// comes to depend on one of these must be added here, or views keep showing its old value.
const QList<int> stateRoles{PanelListModel::selectedRole,   PanelListModel::stackNumberRole,
                            PanelListModel::hoveredRole,    PanelListModel::onAccentRole,
                            PanelListModel::trailingRole,   PanelListModel::backgroundRole};

QString trimmedOfSpacesAndTabs(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.sliced(start, end - start).toString();
}

} // namespace

// Example: 3 results give the keys "⌘1–3", a single one just "⌘1"; with 0 or 10 results there is
// no hint.
std::optional<QString> PanelListModel::pasteHint(const HintFacts &facts, const QLocale &locale)
{
    if (facts.stacking)
        return std::nullopt;
    const bool inRange = facts.results >= 1 && facts.results <= 9;
    if (!inRange)
        return std::nullopt;
    // A query of blanks alone counts as no search, but a time word is enough by itself.
    if (trimmedOfSpacesAndTabs(facts.query).isEmpty() && !facts.timeWord)
        return std::nullopt;
    QString text = vavi::VaviPanelText::countText(facts.results, facts.filter, locale);
    if (facts.timeWord)
        text += u" from "_s + kit::enumName(*facts.timeWord);
    const QString keys = facts.results == 1 ? u"⌘1"_s : u"⌘1–"_s + QString::number(facts.results);
    return text + u" · "_s + viewText(keys) + u" to paste"_s;
}

// The first values are read before any signal is connected, so the handlers below always have an
// earlier state to compare with.
PanelListModel::PanelListModel(vavi::VaviPanelModel &model, vavi::VaviEngine &engine, QObject *parent)
    : QIdentityProxyModel(parent), m_model(model), m_engine(engine), m_drag(engine)
{
    setSourceModel(model.search().rowList());
    m_now = m_model.search().now()();
    m_showsAppIcons = m_engine.settings().panel.showsAppIcons;
    updateShared();

    using Search = vavi::PanelSearchSession;
    const Search &search = m_model.search();
    const vavi::PanelPasteStack &stack = m_model.pasteStack();
    connect(&search, &Search::rowsChanged, this, [this] {
        // Rows kept from before still show their old ages until told.
        refreshAges();
        // Once its row is gone, the pointer's leave can't clear the hover: hoverLeft() finds
        // another copy, or none, at that row number.
        if (m_hovered && !rowOf(*m_hovered))
            setHovered(std::nullopt);
    });
    connect(&stack, &vavi::PanelPasteStack::stackChanged, this, &PanelListModel::updateShared);
    // Together with the stack these are all the inputs of the marks and the hint. A new input to
    // updateShared() needs its signal here.
    for (const auto signal :
         {&Search::queryChanged, &Search::resultsChanged, &Search::timeWordChanged, &Search::filterChanged})
        connect(&search, signal, this, &PanelListModel::updateShared);
    // Connected after updateShared() on the same signal, and slots run in the order of connection,
    // so rows read again here already see the new `m_stacking`.
    connect(&stack, &vavi::PanelPasteStack::stackChanged, this, [this] { announce(stateRoles); });
    connect(&search, &Search::selectedIDChanged, this, &PanelListModel::followSelection);
    connect(&search, &Search::queryChanged, this, &PanelListModel::scheduleTop);
    connect(&search, &Search::filterChanged, this, &PanelListModel::scheduleTop);
    connect(&m_engine, &vavi::VaviEngine::settingsChanged, this, [this] {
        const bool shows = m_engine.settings().panel.showsAppIcons;
        // The signal comes for any setting; only a flip of this one needs the rows' glyphs read
        // again.
        if (shows == m_showsAppIcons)
            return;
        m_showsAppIcons = shows;
        announce({showsGlyphRole});
    });
}

// The cast is unchecked: the search's row list must really be of this type. It is the same object
// the constructor set as source model, so row numbers agree between the two.
const vavi::VaviPanelRowList &PanelListModel::rowList() const
{
    return *static_cast<const vavi::VaviPanelRowList *>(m_model.search().rowList());
}

// Returns a copy of the item, so callers may go on using it after a call that changes the rows.
std::optional<vavi::VaviItem> PanelListModel::itemAt(int row) const
{
    const QList<vavi::VaviPanelRow> &rows = rowList().rows();
    if (row < 0 || row >= rows.size())
        return std::nullopt;
    return rows[row].item();
}

// Scans from the top; headers hold no item and are passed over. None means the copy is not in the
// current list.
std::optional<int> PanelListModel::rowOf(const QUuid &id) const
{
    const QList<vavi::VaviPanelRow> &rows = rowList().rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (const auto *item = std::get_if<vavi::VaviPanelRow::Item>(&rows[i].content); item && item->item->id == id)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

QString PanelListModel::hoveredID() const
{
    return m_hovered ? kit::uuidText(*m_hovered) : QString();
}

QVariant PanelListModel::data(const QModelIndex &index, int role) const
{
    // Roles below the first one added here belong to the source model and pass through unchanged.
    if (role < detailRole)
        return QIdentityProxyModel::data(index, role);
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const vavi::VaviPanelRow &row = rowList().rows()[index.row()];
    const auto *entry = std::get_if<vavi::VaviPanelRow::Item>(&row.content);
    // Each role gets an empty value of the type it has for a copy, so bindings written for copies
    // also work on a header. The default covers the yes-or-no roles.
    if (!entry) {
        // Headers draw none of a copy's parts; the view still reads every role.
        switch (role) {
        case pictureRole:
            return QVariant::fromValue(RowPicture{});
        case stackNumberRole:
            return {};
        case trailingRole:
            return kit::enumName(PanelRowLook::Trailing::none);
        case backgroundRole:
            return kit::enumName(PanelRowLook::Background::none);
        case titleFontRole:
            return kit::enumName(PanelRowLook::TitleFont::title);
        case detailRole:
        case appIDRole:
            return QString();
        default:
            return false;
        }
    }
    const vavi::VaviItem &item = entry->item.get();
    const std::optional<qsizetype> stackNumber = m_model.pasteStack().stack().number(item.id);
    // A lambda, so the look is worked out only for the three roles that need it.
    const auto look = [&] {
        return PanelRowLook::of({.selected = m_model.search().selectedID() == item.id,
                                 .stacking = m_stacking,
                                 .stackNumber = stackNumber ? std::optional<int>(int(*stackNumber)) : std::nullopt,
                                 .hovered = m_hovered == item.id,
                                 .offersCopy = true,
                                 .number = entry->number});
    };
    switch (role) {
    case detailRole: {
        const kit::Date changes = vavi::VaviPanelText::detailLineChanges(item, m_now, m_model.search().calendar());
        // Keeps the earliest change among all lines given out. With lines that change at 12:05 and
        // then 12:01, it holds 12:01, and refreshAges() stays quiet until then.
        m_agesHoldUntil = m_agesHoldUntil ? std::min(*m_agesHoldUntil, changes) : changes;
        return vavi::VaviPanelText::detailLine(item, const_cast<vavi::VaviPanelModel &>(m_model).language(item), m_now,
                                               m_model.search().calendar(), QLocale());
    }
    case sensitiveRole:
        return item.isSensitive;
    case appIDRole:
        return item.appID.value_or(QString());
    case showsGlyphRole:
        return PanelRowLook::showsGlyph(item, m_showsAppIcons);
    case pictureRole:
        return QVariant::fromValue(RowPicture::of(item));
    case selectedRole:
        return m_model.search().selectedID() == item.id;
    case stackNumberRole:
        return stackNumber ? QVariant(int(*stackNumber)) : QVariant();
    case hoveredRole:
        return m_hovered == item.id;
    case onAccentRole:
        return look().onAccent;
    case trailingRole:
        return kit::enumName(look().trailing);
    case backgroundRole:
        return kit::enumName(look().background);
    case titleFontRole:
        return kit::enumName(PanelRowLook::titleFont(item));
    default:
        return {};
    }
}

QHash<int, QByteArray> PanelListModel::roleNames() const
{
    // Starts from the source's names, so a view can use both sets of roles.
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert({{detailRole, "detail"},
                  {sensitiveRole, "sensitive"},
                  {appIDRole, "appID"},
                  {showsGlyphRole, "showsGlyph"},
                  {pictureRole, "picture"},
                  {selectedRole, "selected"},
                  {stackNumberRole, "stackNumber"},
                  {hoveredRole, "hovered"},
                  {onAccentRole, "onAccent"},
                  {trailingRole, "trailing"},
                  {backgroundRole, "background"},
                  {titleFontRole, "titleFont"}});
    return names;
}

void PanelListModel::refreshAges()
{
    const kit::Date now = m_model.search().now()();
    if (now == m_now)
        return;
    // A clock set back can make any line read otherwise.
    const bool wentBack = now < m_now;
    m_now = now;
    // No stored moment means no age line was given out since the last announcement, so no view has
    // one to correct.
    if (!m_agesHoldUntil || (now < *m_agesHoldUntil && !wentBack))
        return;
    // Cleared before the announcement: views may read their lines again during it, and those reads
    // build the next moment. Clearing afterwards would lose it.
    m_agesHoldUntil.reset();
    // Only the rows on screen have views to redraw their line; they ask for it again.
    announce({detailRole});
}

void PanelListModel::announce(const QList<int> &roles)
{
    // An empty list has no last row to name, so nothing is sent.
    if (const int count = rowCount(); count > 0)
        Q_EMIT dataChanged(index(0, 0), index(count - 1, 0), roles);
}

void PanelListModel::announceRow(std::optional<int> row, const QList<int> &roles)
{
    if (row)
        Q_EMIT dataChanged(index(*row, 0), index(*row, 0), roles);
}

void PanelListModel::setHovered(std::optional<QUuid> id)
{
    if (m_hovered == id)
        return;
    // The old row is looked up before `m_hovered` is overwritten. Either row may be missing, and
    // announceRow() then does nothing.
    const std::optional<int> before = m_hovered ? rowOf(*m_hovered) : std::nullopt;
    m_hovered = id;
    announceRow(before, stateRoles);
    announceRow(id ? rowOf(*id) : std::nullopt, stateRoles);
    Q_EMIT hoveredIDChanged();
}

void PanelListModel::hoverEntered(int row)
{
    if (const std::optional<vavi::VaviItem> item = itemAt(row))
        setHovered(item->id);
}

void PanelListModel::hoverLeft(int row)
{
    if (const std::optional<vavi::VaviItem> item = itemAt(row); item && m_hovered == item->id)
        setHovered(std::nullopt);
}

void PanelListModel::click(int row, int modifiers, int clickCount)
{
    const std::optional<vavi::VaviItem> item = itemAt(row);
    if (!item)
        return;
    // Returns before the selection is touched, so a Ctrl-click never moves it, not even as part of
    // a double click.
    if (Qt::KeyboardModifiers::fromInt(modifiers) & Qt::ControlModifier) {
        Q_EMIT commandClicked(item->id);
        return;
    }
    // Selected on the first click already; the second selects the same copy again and then asks
    // for the paste.
    m_model.search().setSelectedID(item->id);
    if (clickCount > 1)
        Q_EMIT pasteRequested(*item);
}

void PanelListModel::copy(int row)
{
    if (const std::optional<vavi::VaviItem> item = itemAt(row))
        Q_EMIT copyRequested(*item);
}

// A header has no item, so a press on one prepares no drag.
void PanelListModel::pressed(int row)
{
    if (const std::optional<vavi::VaviItem> item = itemAt(row))
        m_drag.prepare(*item);
}

void PanelListModel::dragged(int row, QQuickItem *source)
{
    if (const std::optional<vavi::VaviItem> item = itemAt(row))
        m_drag.start(*item, source);
}

// Takes no row, since the drag object holds whatever was prepared.
void PanelListModel::released()
{
    m_drag.cancel();
}

// Each value is stored before its signal goes out, so handlers read the new one.
void PanelListModel::updateShared()
{
    const QStringList marks = PanelMarks::searchMarks(m_model.search().query());
    if (marks != m_marks) {
        m_marks = marks;
        Q_EMIT marksChanged();
    }
    const bool stacking = !m_model.pasteStack().stack().ids.isEmpty();
    if (stacking != m_stacking) {
        m_stacking = stacking;
        Q_EMIT stackingChanged();
    }
    // Comes after the stacking update because it reads `m_stacking`: the first copy stacked
    // removes the hint in the same pass.
    const std::optional<QString> hint = pasteHint({.stacking = m_stacking,
                                                   .query = m_model.search().query(),
                                                   .timeWord = m_model.search().timeWord(),
                                                   .results = m_model.search().results().size(),
                                                   .filter = m_model.search().filter()},
                                                  QLocale());
    if (hint != m_pasteHint) {
        m_pasteHint = hint;
        Q_EMIT pasteHintChanged();
    }
}

void PanelListModel::followSelection()
{
    // All rows are announced because the previously selected one isn't remembered here.
    announce(stateRoles);
    // A cleared selection leaves nothing to scroll to, but its rows were still told above.
    if (m_model.search().selectedID()) {
        m_showPending = true;
        scheduleScroll();
    }
}

void PanelListModel::scheduleTop()
{
    m_topPending = true;
    scheduleScroll();
}

void PanelListModel::scheduleScroll()
{
    // The search and the selection settle after the query is announced, and a view must not
    // lay itself out in the middle of the model's refresh: the list scrolls once they have,
    // to the top when the search or the filter changed, else to the selection.
    if (m_scrollQueued)
        return;
    m_scrollQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before any signal is sent, so a request made by a handler queues a new pass
            // instead of being lost.
            m_scrollQueued = false;
            const bool top = std::exchange(m_topPending, false);
            // Both flags are taken even when the top wins. Typing a letter that also moves the
            // selection thus scrolls once, to the top, and leaves no stale request behind.
            const bool show = std::exchange(m_showPending, false);
            if (top) {
                if (rowCount() > 0)
                    Q_EMIT topRequested();
                return;
            }
            if (const std::optional<QUuid> &id = m_model.search().selectedID(); show && id) {
                // The row is looked up now, not when the selection changed, since rows may have
                // moved or gone in between.
                if (const std::optional<int> row = rowOf(*id))
                    Q_EMIT showRequested(*row);
            }
        },
        Qt::QueuedConnection);
}

} // namespace app
