#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/analysis/search/DateRange.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/analysis/search/VaviSearchEntry.h"
#include "core/records/VaviItem.h"
#include "core/records/VaviLibrary.h"
#include "kit/foundation/UuidHash.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace vavi {

// The search of the clipboard history: pure functions that turn a copy into its pre-folded
// entry, score an entry against what the user typed, and filter and rank the copies. Matching
// ignores case, accents and character width, and prefers whole titles, starts of fields and
// starts of words over matches inside words.
namespace VaviSearch {

// The entry of a copy: its title, searchable text and application name, folded.
VaviSearchEntry entry(const VaviItem &item);

// Changes whenever the entry of the copy would: its content, custom title, application name
// or link title, or the length of its recognised text.
QString signature(const VaviItem &item);
// Whether `signature(item)` would give exactly `known`, without building the text: the check
// made for every copy each time the engine publishes.
bool hasSignature(const VaviItem &item, QStringView known);

// The text with case, accents and character width folded away, the same in every region:
// "Café" and "ＣＡＦＥ" both fold to "cafe".
QString fold(QStringView text);
// The fold of the first `characters` characters of a UTF-8 text, as Latin-1 bytes, made without
// converting the text: what `fold` gives for the same characters. Nothing when those
// characters, or the one after them, are not all Latin-1 characters whose folds are Latin-1.
std::optional<QByteArray> foldLatin1Prefix(QByteArrayView utf8, qsizetype characters);

// The score of one folded query word in one folded field, or nothing when it does not match.
std::optional<int> match(QStringView word, QStringView field);

// The score of an entry for a search text: the sum over its words of each word's best field
// (the title counting three times, the application twice, the body once). Nothing when some
// word matches no field; 0 when the text holds no word.
std::optional<qint64> score(const VaviSearchEntry &entry, QStringView query);

// The copies, in the given order, that pass the filter, come from `app` when one is given,
// fall in the span of a time word typed in `query`, and match the rest of the query, ranked
// best first (ties keep the given order). `entries` may lack some copies; theirs are built.
QList<VaviItem> search(const VaviItems &items, const kit::UuidMap<VaviSearchEntry> &entries,
                       const QSet<QUuid> &pinned, const QString &query, VaviFilter filter,
                       const std::optional<QString> &app, kit::Date now, const Calendar &calendar);

// The steps of a search, shared with the searches that remember the keystroke before.
// The positions in `items` of the copies that pass the filter, come from `app` when one is
// given and fall in `range` when one is given, in order.
std::vector<qsizetype> admitted(const VaviItems &items, const QSet<QUuid> &pinned, VaviFilter filter,
                                const std::optional<QString> &app, const std::optional<DateRange> &range);
// A copy that matched: its score and its position in the searched copies.
struct Hit {
    qint64 score;
    qsizetype index;
};
// The copies of the hits, best score first; hits of equal score keep their order.
QList<VaviItem> ranked(const VaviItems &items, std::vector<Hit> hits);

} // namespace VaviSearch

} // namespace vavi
