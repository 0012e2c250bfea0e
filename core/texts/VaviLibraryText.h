#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/analysis/code/VaviCodeLanguage.h"
#include "core/records/VaviImageInfo.h"
#include "core/records/VaviItem.h"
#include "core/records/VaviKind.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The texts of the library window that describe one copy: its information table, its kind
// and paste counts, the counts under the editor, the facts its rows and cards are captioned
// with, and its dates. Pure functions of the copy and of what the caller passes in.
namespace vavi::VaviLibraryText {

// One row of the detail pane's information table.
struct InfoRow {
    enum class Kind {
        plain,     // the value is shown as text
        source,    // the value names the source application, shown together with its icon
        pinboards, // the row shows the copy's pinboards; the value is empty
    };

    QString key;
    QString value;
    Kind kind = Kind::plain;

    friend bool operator==(const InfoRow &, const InfoRow &) = default;
};

// The labels and texts the information table uses besides the ones the rows spell out.
inline constexpr QStringView pastedKey = u"Pasted";
inline constexpr QStringView sharedKey = u"Shared";
inline constexpr QStringView missingFileText = u"Not found";
inline constexpr QStringView detailPrefix = u"Text · ";

// What kind of copy this is, as the information table says it ("Colour · OKLCH",
// "Code · Swift", "Link, edited").
QString kindText(const VaviItem &item, std::optional<VaviCodeLanguage> language);

// "email address", "phone number" or "number" for a short text that is one of these;
// nothing otherwise.
std::optional<QString> detailName(const VaviItem &item);

// "1920 × 1080 pixels".
QString pixelSizeText(const VaviImageInfo &image);

// A count and its word, with the locale's grouping: "1 line", "1,204 characters", "0 words".
QString countText(qint64 count, QStringView word, const QLocale &locale);

// "1,204 characters · 180 words · 1 line".
QString countsText(QStringView text, const QLocale &locale);

// The short facts rows and cards build their captions from, in order.
QStringList facts(const VaviItem &item, std::optional<VaviCodeLanguage> language, std::optional<qint64> fileSize,
                  const QLocale &locale);

// The detail a card shows in large type instead of the text: e-mail before phone before
// number, and only for a short text copy that is not sensitive.
std::optional<VaviDetail> cardDetail(const VaviItem &item);

// Whether a copy is among the pins shared with Pellmar Corvel.
enum class SharedPin { no, yes };

// The rows of the detail pane's information table, in display order. `fileSize` is the size
// of a file copy's file, none when it cannot be read; `homePath` is the user's home folder,
// shown as "~" where a file's folder starts with it.
QList<InfoRow> infoRows(const VaviItem &item, SharedPin sharedPin, std::optional<VaviCodeLanguage> language,
                        std::optional<qint64> fileSize, QStringView homePath, kit::Date now, const Calendar &calendar,
                        const QLocale &locale);

// "Not yet", "Once · last at 9:41 AM", "4 times · last yesterday", "2 times · last 14 Mar".
QString pasteText(const VaviItem &item, kit::Date now, const Calendar &calendar, const QLocale &locale);

// The date of a list row: the time for today and yesterday, the weekday within the last
// week, the day and month before that.
QString shortDate(kit::Date date, kit::Date now, const Calendar &calendar, const QLocale &locale);

// The date in the detail pane's header: the panel's date text with " at " before the time
// ("Today at 9:41 AM").
QString detailDateText(kit::Date date, kit::Date now, const Calendar &calendar, const QLocale &locale);

// The two texts of a list row: its date and its facts joined by " · ", led by "Too large to
// preview" for a picture too large to decode, whose square shows no thumbnail.
struct RowLine {
    QString date;
    QString facts;

    friend bool operator==(const RowLine &, const RowLine &) = default;
};
RowLine rowLine(const VaviItem &item, std::optional<VaviCodeLanguage> language, std::optional<qint64> fileSize,
                kit::Date now, const Calendar &calendar, const QLocale &locale);
// The same with the copy's `facts` (as `facts` gives them) worked out before: they depend on the
// copy alone, so a list keeps them from one change of the history to the next, where the date
// and a sensitive copy's time left follow `now`.
RowLine rowLine(const VaviItem &item, const QStringList &facts, kit::Date now, const Calendar &calendar,
                const QLocale &locale);

// Grid cards show the date and the fuller facts; cards on a pinboard show neither.
enum class ShowsDate { no, yes };

// The caption of a card.
QString cardLine(const VaviItem &item, std::optional<VaviCodeLanguage> language, std::optional<qint64> fileSize,
                 kit::Date now, ShowsDate showsDate, const Calendar &calendar, const QLocale &locale);

} // namespace vavi::VaviLibraryText
