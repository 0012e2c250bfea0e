#pragma once

#include "core/analysis/VaviCodeLanguage.h"
#include "core/records/VaviItem.h"
#include "core/records/VaviKind.h"
#include "kit/foundation/Date.h"

#include <QHash>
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

} // namespace vavi::VaviPanelText
