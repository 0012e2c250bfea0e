// The panel's browse side: the search text and its time-word token, the results, their rows
// and the selection.
#include "core/models/VaviPanelModel.h"

#include "core/texts/VaviPanelText.h"
#include "core/capture/VaviEngine.h"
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

QString VaviPanelModel::effectiveQuery() const
{
    // The engine reads the time word back out of the same text the user sees.
    return timeWordToken();
}

QString VaviPanelModel::timeWordToken() const
{
    if (!m_timeWord)
        return m_query;
    const QString phrase = kit::enumName(*m_timeWord);
    return m_query.isEmpty() ? phrase : phrase + u' ' + m_query;
}

std::optional<VaviPanelModel::TimeWordSplit> VaviPanelModel::splitTimeWord(const QString &text)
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

void VaviPanelModel::refresh(KeepSelection keep)
{
    // The engine's search over all its copies, made through a session that keeps the history
    // and the last keystroke's findings until the engine changes. Time words are measured
    // against the model's clock, the one the rows are grouped by.
    if (!m_search.holdsHistory())
        m_search.setHistory(m_engine.allItems(), m_engine.searchEntries());
    const QSet<QUuid> pinned = m_engine.pinnedIDs();
    const kit::Date now = m_now();
    QList<VaviItem> replacedResults =
        setResults(m_search.search(pinned, effectiveQuery(), m_filter, m_appFilter, now, m_calendar));
    QList<VaviPanelRow> replacedRows =
        setRows(VaviPanelText::rows(m_results, pinned, now, m_calendar, m_search.team()));
    release(std::move(replacedResults), std::move(replacedRows));

    if (keep == KeepSelection::yes && m_selectedID && selectedIndex())
        return;
    setSelectedID(m_results.isEmpty() ? std::nullopt : std::optional(m_results.constFirst().id));
}

std::optional<qsizetype> VaviPanelModel::selectedIndex() const
{
    if (!m_selectedID)
        return std::nullopt;
    const auto found = std::find_if(m_results.cbegin(), m_results.cend(),
                                    [&](const VaviItem &item) { return item.id == *m_selectedID; });
    if (found == m_results.cend())
        return std::nullopt;
    return found - m_results.cbegin();
}

std::optional<VaviItem> VaviPanelModel::selected() const
{
    if (const std::optional<qsizetype> index = selectedIndex())
        return m_results[*index];
    return std::nullopt;
}

bool VaviPanelModel::hasCopies() const
{
    return !m_engine.pins().isEmpty() || !m_engine.history().isEmpty();
}

} // namespace vavi
