#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/analysis/code/VaviCodeLanguage.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/texts/VaviPanelRow.h"
#include "core/records/VaviItem.h"
#include "core/records/VaviResults.h"
#include "core/records/VaviKind.h"
#include "kit/concurrency/BlockTeam.h"
#include "kit/foundation/Date.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The texts the panel shows for copies, and the building blocks the library's texts share
// with it. Every text is a pure function of its arguments; the windows pass the user's
// current locale and their own notion of now.
namespace vavi::VaviPanelText {

// The fact separator " · " of detail lines and captions.
inline constexpr QStringView factSeparator = u" · ";
// The separator " × " between an image's width and height.
inline constexpr QStringView sizeSeparator = u" × ";
// What a view shows in place of a picture too large to decode (VaviImageInfo::isTooLargeToDecode).
inline constexpr QStringView tooLargeToPreview = u"Too large to preview";

// Applications whose links need no application name: the host already says where they came
// from. Identifiers of the reference platform and the desktop-entry ids of Linux browsers.
const QSet<QString> &browserIDs();
// File managers, whose name adds nothing to a file copy.
const QSet<QString> &fileManagerIDs();

// The title of a copy. A sensitive copy never shows its content or its custom title.
QString title(const VaviItem &item);

// A short upper-case name of an image type ("PNG", "JPEG"), or "An" without a type, so that
// the label reads well before " image".
QString imageTypeLabel(const std::optional<QString> &typeIdentifier);

// An image's width and height in whole pixels, truncated: "1920 × 1080".
QString imageSizeText(const VaviImageInfo &image);

// Whether the copy's text is one short phrase: at most 60 characters once trimmed, one line
// and fewer than four words. Only such a copy is named after a detail it holds.
bool isShortDetail(const VaviItem &item);

// What the copy's files are: "3 files", "Folder", "File", or the type of the one file.
QString fileText(const VaviItem &item);

// The parts of a detail line before its time: the facts of the copy and the name of its
// source application where that adds something.
QStringList detailParts(const VaviItem &item, std::optional<VaviCodeLanguage> language);

// The detail line of a panel row: the copy's facts, its source application and its age (or,
// for a sensitive copy that will be forgotten, the time left), joined by " · ".
QString detailLine(const VaviItem &item, std::optional<VaviCodeLanguage> language, kit::Date now,
                   const Calendar &calendar, const QLocale &locale);

// The first moment after `now` at which the detail line of `item` may read otherwise: its age
// moves on at whole minutes or hours from its date today, the words of a day change at
// midnight, and the time left to a copy that forgets itself drops at whole minutes. Never
// later than the change, sometimes earlier; `now` itself when it cannot be told.
kit::Date detailLineChanges(const VaviItem &item, kit::Date now, const Calendar &calendar);

// The age of a copy in its row: "Just now", "12 min ago", "3 h ago" today; the time of day
// yesterday; the weekday within the last week; the day and month before that.
QString relativeTime(kit::Date date, kit::Date now, const Calendar &calendar, const QLocale &locale);

// "Today, 9:41 AM", "Yesterday, 9:41 AM", or weekday, day and month, ", " and the time. The
// time always follows the last ", ", whatever separators the locale puts in the date.
QString dateText(kit::Date date, kit::Date now, const Calendar &calendar, const QLocale &locale);

// "forgets in 5 min" or "forgets in 2 h": the time left before a sensitive copy is
// forgotten, rounded up to whole minutes and at least one minute.
QString forgetsText(kit::Date expiresAt, kit::Date now);

// "a link", "two images", "12 snippets of code". Only positive counts are meant; others are
// written in digits.
QString countPhrase(qint64 count, VaviKind kind);

// "A text copy and two images match in All.": what the same search finds under the filter
// All, from counts per kind; nothing when no kind has a match. Rich text counts as text.
std::optional<QString> matchesInAll(const QHash<VaviKind, qint64> &counts);

// The short status of a pause: "Paused", "Paused · 45 min" or "Paused · 3 h". A pause that
// ends a year or more from now lasts until the user resumes.
QString pausedText(std::optional<kit::Date> until, kit::Date now);

// The sentence of the panel's paused banner, naming the end of the pause when there is one
// within a year.
QString pausedMessage(std::optional<kit::Date> until, kit::Date now, const Calendar &calendar, const QLocale &locale);

// The rows of the panel's list for copies in display order: a header before the first copy
// of each day group, and numbers 1 to 9 on the first nine copies. A list whose groups are out
// of order (a search ranked by score) gets no headers at all.
QList<VaviPanelRow> rows(const VaviResults &items, const QSet<QUuid> &pinnedIDs, kit::Date now,
                         const Calendar &calendar);
// The same, the rows' day groups worked out in blocks on `team`: thousands of them on a
// keystroke.
QList<VaviPanelRow> rows(const VaviResults &items, const QSet<QUuid> &pinnedIDs, kit::Date now,
                         const Calendar &calendar, kit::BlockTeam &team);

// What an empty list says under a filter.
struct EmptyState {
    QString title;
    QString message;

    friend bool operator==(const EmptyState &, const EmptyState &) = default;
};
EmptyState emptyState(VaviFilter filter);

// The prompt of the search field under a filter ("Search your clipboard").
QString searchPrompt(VaviFilter filter);

// "No code matches “cat”": the query as typed, in curly quotation marks.
QString noMatchTitle(QStringView query, VaviFilter filter);

// The hint under a search that found nothing. Under a filter other than All it suggests All
// and, when the same search finds copies there, says what (`counts` per kind, as the search
// under All found them).
QString noMatchHint(VaviFilter filter, const QHash<VaviKind, qint64> &counts);

// The noun of a count of copies under a filter: "copy", "text copies", "pinned".
QString noun(VaviFilter filter, qint64 count);

// A count with the locale's grouping and its noun: "1,234 images".
QString countText(qint64 count, VaviFilter filter, const QLocale &locale);

} // namespace vavi::VaviPanelText
