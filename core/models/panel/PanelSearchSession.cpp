// The panel's browse side: the search text and its time-word token, the results, their rows
// and the selection.
#include "core/models/panel/PanelSearchSession.h"

#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/texts/VaviPanelText.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/PanelPublish.h"
#include "kit/foundation/Graphemes.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

PanelSearchSession::PanelSearchSession(VaviEngine &engine, Now now, Calendar calendar, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_now(std::move(now))
    , m_calendar(std::move(calendar))
{
}

void PanelSearchSession::setQuery(const QString &query)
{
    // A loop rather than the setter calling itself for the remainder, so a text of thousands
    // of phrases cannot run out of stack. Each pass takes one phrase off, so the text shrinks.
    QString next = query;
    while (publish(*this, m_query, std::move(next), &PanelSearchSession::queryChanged)) {
        std::optional<TimeWordSplit> split = splitTimeWord(m_query);
        if (!split) {
            refresh(PanelKeepSelection::no);
            return;
        }
        if (publish(*this, m_timeWord, std::optional(split->word), &PanelSearchSession::timeWordChanged))
            refresh(PanelKeepSelection::no);
        next = std::move(split->remainder);
    }
}

void PanelSearchSession::setFilter(VaviFilter filter)
{
    if (publish(*this, m_filter, filter, &PanelSearchSession::filterChanged))
        refresh(PanelKeepSelection::no);
}

void PanelSearchSession::setAppFilter(const std::optional<QString> &appFilter)
{
    if (publish(*this, m_appFilter, appFilter, &PanelSearchSession::appFilterChanged))
        refresh(PanelKeepSelection::no);
}

void PanelSearchSession::setTimeWord(std::optional<VaviTimeWord> timeWord)
{
    if (publish(*this, m_timeWord, timeWord, &PanelSearchSession::timeWordChanged))
        refresh(PanelKeepSelection::no);
}

void PanelSearchSession::setSelectedID(const std::optional<QUuid> &selectedID)
{
    if (selectedID != m_selectedID)
        m_selectedAt.reset();
    publish(*this, m_selectedID, selectedID, &PanelSearchSession::selectedIDChanged);
}

QString PanelSearchSession::timeWordToken() const
{
    if (!m_timeWord)
        return m_query;
    const QString phrase = kit::enumName(*m_timeWord);
    return m_query.isEmpty() ? phrase : phrase + u' ' + m_query;
}

std::optional<PanelSearchSession::TimeWordSplit> PanelSearchSession::splitTimeWord(const QString &text)
{
    const QString lower = text.toLower();
    // Positions are carried from the lower-cased copy to the text as typed in characters; in
    // plain ASCII a character is one UTF-16 unit and the count can be skipped, which matters
    // for a long pasted query on every keystroke.
    const bool ascii = isAscii(text);
    if (!ascii && kit::graphemeCount(lower) != kit::graphemeCount(text))
        return std::nullopt;

    for (const VaviTimeWord word : timeWordOrder()) {
        const QString phrase = kit::enumName(word) + u' ';
        const qsizetype at = lower.indexOf(phrase);
        // Only the first occurrence is judged: a phrase inside a word ("notyesterday ") hides
        // any later one.
        if (at < 0 || (at > 0 && lower.at(at - 1) != u' '))
            continue;

        qsizetype from = at;
        qsizetype to = at + phrase.size();
        if (!ascii) {
            const qsizetype before = kit::graphemeCount(QStringView(lower).first(at));
            const QList<qsizetype> ends = kit::graphemeEnds(text, before + kit::graphemeCount(phrase));
            from = before == 0 ? 0 : ends[before - 1];
            to = ends.isEmpty() ? 0 : ends.last();
        }
        QString remainder = QStringView(text).first(from) + QStringView(text).sliced(to);
        while (remainder.contains("  "_L1))
            remainder.replace("  "_L1, " "_L1);
        qsizetype leading = 0;
        while (leading < remainder.size() && remainder.at(leading) == u' ')
            ++leading;
        remainder.remove(0, leading);
        return TimeWordSplit{.word = word, .remainder = remainder};
    }
    return std::nullopt;
}

void PanelSearchSession::refresh(PanelKeepSelection keep, Rebuild rebuild)
{
    // The engine's search over all its copies, made through a session that keeps the history
    // and the last keystroke's findings until the engine changes. Time words are measured
    // against the session's clock, the one the rows are grouped by.
    if (!m_search.holdsHistory()) {
        m_builtFrom.reset();
        m_search.setHistory(m_engine.sharedItems(), m_engine.searchEntries());
    }
    const QSet<QUuid> pinned = m_engine.boards().pinnedIDs();
    const kit::Date now = m_now();
    const QString token = timeWordToken();
    Basis basis{.pinned = pinned,
                .filter = m_filter,
                .app = m_appFilter,
                .calendar = m_calendar,
                .bounds = DayBounds::around(now, m_calendar),
                .searched = !token.isEmpty()};
    const bool sameBasis = basis == m_builtFrom;
    // Without a text the results are the admitted copies in their order, and the rows group
    // them by the day boundaries alone.
    const bool fresh = rebuild == Rebuild::whenStale && !basis.searched && sameBasis;
    m_builtFrom = std::move(basis);
    bool searchedAgain = false;
    std::optional<VaviResults> replacedResults;
    if (!fresh) {
        VaviResults found = m_search.search(pinned, token, m_filter, m_appFilter, now, m_calendar);
        searchedAgain = true;
        // Typing on within a word often finds what the word before found, in the same order:
        // rows made of those again would come out as they are. The search is announced all
        // the same, as every search is.
        if (!(sameBasis && found.isSharedWith(m_results)))
            replacedResults = adoptResults(std::move(found));
    }

    // The selection follows the results before either is announced: whoever hears of new
    // results finds the copy to show among them, never a selection that has just dropped out
    // of them. The preview column would take that for no selection at all and tear the
    // selected copy's preview down, to build it again a moment later.
    const bool keeps = keep == PanelKeepSelection::yes && m_selectedID && selectedIndex();
    if (!keeps) {
        std::optional<QUuid> next = m_results.isEmpty() ? std::nullopt : std::optional(m_results.constFirst().id);
        if (next != m_selectedID)
            m_selectedAt.reset();
        m_selectedID = std::move(next);
    }
    if (searchedAgain)
        Q_EMIT resultsChanged();
    if (replacedResults) {
        QList<VaviPanelRow> replacedRows =
            setRows(VaviPanelText::rows(m_results, pinned, now, m_calendar, m_search.team()));
        release(std::move(*replacedResults), std::move(replacedRows));
    }
    if (!keeps)
        Q_EMIT selectedIDChanged();
}

// The results and rows are taken and announced without comparing them: nothing follows from
// their change, and comparing thousands of copies on every keystroke would cost for nothing.
VaviResults PanelSearchSession::adoptResults(VaviResults results)
{
    VaviResults replaced = std::exchange(m_results, std::move(results));
    // A selected copy whose place was known is looked for as the object it is when the new
    // results come from the same history: a walk over addresses instead of over the copies.
    if (m_selectedAt && *m_selectedAt && m_results.searchedSameAs(replaced))
        m_selectedAt = m_results.indexOfSame(replaced, **m_selectedAt);
    else
        m_selectedAt.reset();
    return replaced;
}

QList<VaviPanelRow> PanelSearchSession::setRows(QList<VaviPanelRow> rows)
{
    QList<VaviPanelRow> replaced = std::exchange(m_rows, std::move(rows));
    m_rowList.setRows(m_rows);
    Q_EMIT rowsChanged();
    // The row list has let go of its share of the old rows by now.
    return replaced;
}

void PanelSearchSession::release(VaviResults results, QList<VaviPanelRow> rows)
{
    // A list still shared elsewhere only drops a reference; a short one is freed sooner than
    // handed over.
    constexpr qsizetype handOver = 256;
    // The results and their rows share the history they were found in: letting them go frees
    // it all once the search has let it go, however few copies were found.
    if (results.sharedSize() < handOver && !(rows.isDetached() && rows.size() >= handOver))
        return;
    m_releases.post([results = std::move(results), rows = std::move(rows)]() mutable {
        results = {};
        rows = {};
    });
}

std::optional<qsizetype> PanelSearchSession::indexOf(const QUuid &id) const
{
    const auto found =
        std::find_if(m_results.cbegin(), m_results.cend(), [&](const VaviItem &item) { return item.id == id; });
    if (found == m_results.cend())
        return std::nullopt;
    return found - m_results.cbegin();
}

std::optional<qsizetype> PanelSearchSession::selectedIndex() const
{
    if (!m_selectedID)
        return std::nullopt;
    if (!m_selectedAt)
        m_selectedAt = indexOf(*m_selectedID);
    return *m_selectedAt;
}

std::optional<VaviItem> PanelSearchSession::selected() const
{
    if (const std::optional<qsizetype> index = selectedIndex())
        return m_results[*index];
    return std::nullopt;
}

void PanelSearchSession::moveSelection(int delta)
{
    if (m_results.isEmpty())
        return;
    const qsizetype current = selectedIndex().value_or(-1);
    selectNear(std::max<qsizetype>(current + delta, 0));
}

void PanelSearchSession::selectNear(qsizetype index)
{
    if (m_results.isEmpty())
        return;
    setSelectedID(m_results[std::clamp<qsizetype>(index, 0, m_results.size() - 1)].id);
}

QHash<VaviKind, qint64> PanelSearchSession::matchesInAll() const
{
    QHash<VaviKind, qint64> counts;
    for (const VaviItem &item :
         m_engine.search(timeWordToken(), VaviFilter::all, m_appFilter, std::nullopt, m_calendar))
        ++counts[item.kind];
    return counts;
}

} // namespace vavi
