#pragma once

#include "app/common/preview/text/PreviewTextStyle.h"
#include "core/analysis/code/VaviCodeLanguage.h"
#include "core/records/VaviItem.h"
#include "kit/foundation/Date.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantMap>

#include <optional>

// What the picture on a library card shows for a copy, worked out from the copy alone so the
// card's view only lays it out. Nothing of a sensitive copy's content leaves here.
namespace app::CardPictureFacts {

// Only this much of a code copy is coloured and shown (UTF-16 units, never half a pair).
inline constexpr qsizetype codeExcerptUnits = 600;
// An excerpt shows a first line and at most six more.
inline constexpr qsizetype excerptLineCount = 7;

// The text's lines for an excerpt: split at every kind of line break (LF, VT, FF, CR, CRLF,
// NEL, LS, PS), each trimmed of spaces and tabs, empty ones dropped; at most `most` of them.
// Stops reading once it has them, so a long text costs only its first lines.
QStringList excerptLines(QStringView text, qsizetype most = excerptLineCount);

// The background of a text excerpt: "notes" and "messages" for the two applications whose
// copies get a tint of their own, "plain" for any other source or none.
QString excerptTint(const std::optional<QString> &appID);

// The first `codeExcerptUnits` of the code as rich text for a styled text view: every piece of
// the copy escaped, tokens in the palette of `appearance`, tokens past the excerpt skipped,
// line breaks and runs of spaces kept as written.
QString codeMarkup(QStringView code, std::optional<vavi::VaviCodeLanguage> language, Appearance appearance);

// The picture of the copy as a map the card's view reads: `kind` is one of "hidden",
// "detail", "excerpt", "link", "image", "file", "colour" and "code", and the other keys are
// those the kind draws.
QVariantMap of(const vavi::VaviItem &item, std::optional<vavi::VaviCodeLanguage> language, kit::Date now);

} // namespace app::CardPictureFacts
