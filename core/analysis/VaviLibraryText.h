#pragma once

#include "core/analysis/VaviCodeLanguage.h"
#include "core/records/VaviImageInfo.h"
#include "core/records/VaviItem.h"
#include "core/records/VaviKind.h"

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

} // namespace vavi::VaviLibraryText
