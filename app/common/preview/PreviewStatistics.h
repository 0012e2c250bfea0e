#pragma once

#include "app/common/preview/text/PreviewTextCounts.h"
#include "core/analysis/code/VaviCodeLanguage.h"
#include "core/records/VaviItem.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// The short facts under a preview's body. Text, rich text and code: "1,234 characters",
// "56 words" (not for code), "7 lines", and for code whose language was guessed "Language
// guessed on this Mac". Images: "1920 × 1080", the type ("PNG") and the byte count ("1.2 MB"),
// nothing without recorded facts. Links, files and colours: nothing.
class PreviewStatistics {
public:
    PreviewStatistics() = delete;

    static QStringList of(const vavi::VaviItem &item, std::optional<vavi::VaviCodeLanguage> language,
                          PreviewTextCounts &counts, const QLocale &locale);

    // "1 line", "2 lines", "1,234 characters": the count in the locale's digits and grouping.
    static QString counted(qint64 count, QStringView noun, const QLocale &locale);
    // One side of an image, truncated to whole pixels; "—" for a side that is no number.
    static QString side(double pixels);
};

} // namespace app
