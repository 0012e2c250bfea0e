#include "core/texts/VaviStorageBreakdown.h"

#include <QStringView>

#include <algorithm>
#include <limits>

namespace vavi {

namespace {

// Sums run in 128 bits and are clamped once, so no count of items or of bytes, however
// absurd a damaged record makes it, can overflow.
__extension__ typedef __int128 Wide;

constexpr qint64 clamped(Wide value)
{
    constexpr Wide lowest = std::numeric_limits<qint64>::min();
    constexpr Wide highest = std::numeric_limits<qint64>::max();
    return static_cast<qint64>(std::clamp(value, lowest, highest));
}

// The length of a text in UTF-8, counted without encoding it: the split runs over the whole
// history on the UI thread each time the storage is measured, and encoding every text there
// took 166 ms for 10,000 copies. A surrogate pair counts as the 4 bytes of its character.
qsizetype utf8Size(QStringView text)
{
    // A plain loop over the units, which the compiler turns into vector instructions.
    const char16_t *units = text.utf16();
    qsizetype size = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = units[i];
        size += (u >= 0x80) + (u >= 0x800) - (u >= 0xD800 && u <= 0xDFFF);
    }
    return size;
}

// What one item adds to the history's JSON besides its image: its text and paths plus a
// fixed share for the record's other fields.
Wide estimatedSize(const VaviItem &item)
{
    Wide size = 220;
    if (item.text)
        size += item.text->utf8().size();
    if (item.rtf)
        size += item.rtf->size();
    if (item.html)
        size += item.html->size();
    if (item.filePaths) {
        for (const QString &path : *item.filePaths)
            size += utf8Size(path);
    }
    return size;
}

} // namespace

VaviStorageBreakdown VaviStorageBreakdown::of(const QList<VaviItem> &items, qint64 storedBytes)
{
    Wide files = 0;
    Wide text = 0;
    Wide other = 0;
    Wide imageEstimate = 0;
    for (const VaviItem &item : items) {
        const Wide size = estimatedSize(item);
        switch (item.kind) {
        case VaviKind::file:
            files += size;
            break;
        case VaviKind::text:
        case VaviKind::richText:
        case VaviKind::code:
            text += size;
            break;
        case VaviKind::image:
            other += size;
            // The sealed image file and its thumbnail.
            imageEstimate += Wide(std::max<qint64>(item.image ? item.image->byteCount : 0, 0)) + 24000;
            break;
        case VaviKind::link:
        case VaviKind::color:
            other += size;
            break;
        }
    }

    const Wide stored = std::max<qint64>(storedBytes, 0);
    const Wide known = files + text + other;
    VaviStorageBreakdown breakdown;
    const Wide images = std::min(imageEstimate, std::max<Wide>(stored - known, 0));
    const Wide remaining = std::max<Wide>(stored - images, 0);
    breakdown.images = clamped(images);
    if (known > 0) {
        // remaining and the estimates stay below 2^63 and 2^80, so the products fit in 128 bits.
        const Wide sharedFiles = files * remaining / known;
        const Wide sharedText = text * remaining / known;
        breakdown.files = clamped(sharedFiles);
        breakdown.text = clamped(sharedText);
        breakdown.other = clamped(remaining - sharedFiles - sharedText);
    } else {
        breakdown.other = clamped(remaining);
    }
    return breakdown;
}

qint64 VaviStorageBreakdown::total() const
{
    return clamped(Wide(images) + files + text + other);
}

std::array<double, 4> VaviStorageBreakdown::fractions() const
{
    const qint64 sum = total();
    const double t = sum < 1 ? 1.0 : static_cast<double>(sum);
    return {static_cast<double>(images) / t, static_cast<double>(files) / t, static_cast<double>(text) / t,
            static_cast<double>(other) / t};
}

} // namespace vavi
