/*
 * Turns a copy into the short list of facts shown with its preview, choosing them by the copy's
 * kind. Images use their recorded facts; the text kinds get their numbers from the caller's
 * PreviewTextCounts, on the calling thread, so a caller that must not wait for a long text has it
 * counted beforehand.
 */
#include "app/common/preview/PreviewStatistics.h"

#include "app/common/preview/kinds/FileFacts.h"
#include "core/texts/VaviPanelText.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace app {

QString PreviewStatistics::counted(qint64 count, QStringView noun, const QLocale &locale)
{
    QString text = locale.toString(count) + u' ' + noun;
    // Only exactly 1 stays singular, so 0 gives "0 words". The noun must be one that forms its
    // plural with a plain "s".
    if (count != 1)
        text += u's';
    return text;
}

QString PreviewStatistics::side(double pixels)
{
    if (!std::isfinite(pixels))
        return u"—"_s;
    // The largest doubles below ±2^63: converting anything beyond them would be undefined.
    constexpr double limit = 9223372036854774784.0;
    // Truncation drops the fraction towards zero without rounding: 1919.9 gives "1919".
    return QString::number(static_cast<qint64>(std::clamp(std::trunc(pixels), -limit, limit)));
}

QStringList PreviewStatistics::of(const vavi::VaviItem &item, std::optional<vavi::VaviCodeLanguage> language,
                                  PreviewTextCounts &counts, const QLocale &locale)
{
    switch (item.kind) {
    case vavi::VaviKind::link:
    case vavi::VaviKind::file:
    case vavi::VaviKind::color:
        return {};
    case vavi::VaviKind::image: {
        if (!item.image)
            return {};
        const vavi::VaviImageInfo &image = *item.image;
        return {side(image.width) + vavi::VaviPanelText::sizeSeparator + side(image.height),
                vavi::VaviPanelText::imageTypeLabel(image.type), FileFacts::sizeText(image.byteCount)};
    }
    case vavi::VaviKind::text:
    case vavi::VaviKind::richText:
    case vavi::VaviKind::code:
        break;
    }
    const vavi::TextCounts c = counts.counts(item);
    const bool code = item.kind == vavi::VaviKind::code;
    QStringList stats{counted(c.characters, u"character", locale)};
    if (!code)
        stats.append(counted(c.words, u"word", locale));
    stats.append(counted(c.lines, u"line", locale));
    // The remark needs a language: code without one ends with its line count.
    if (code && language)
        stats.append(u"Language guessed on this Mac"_s);
    return stats;
}

} // namespace app
