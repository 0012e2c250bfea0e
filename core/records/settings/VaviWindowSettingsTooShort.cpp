#include "core/records/VaviItem.h"
#include "core/records/settings/VaviWindowSettings.h"
#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"

namespace vavi {

bool VaviWindowSettings::isTooShort(const VaviItem &item) const
{
    if (!isTextual(item.kind))
        return false;
    // Spaces and line breaks at either end say nothing about the copy; inside they count.
    // Every copy is asked this as it comes in, so a long one is first judged by its start:
    // the trimmed start holds no more characters than the trimmed whole, so a start long
    // enough decides it without converting a megabyte.
    constexpr qsizetype headBytes = 4096;
    if (item.text && item.text->utf8().size() > headBytes) {
        const QString head = item.text->leading(headBytes);
        const QStringView trimmed = kit::trimmedWhiteSpaceAndNewlines(head);
        if (!trimmed.isEmpty()
            && (minimumLength <= 0
                || kit::graphemeCount(kit::graphemePrefix(trimmed, minimumLength)) >= minimumLength))
            return false;
    }
    const QString text = item.text ? item.text->toString() : QString();
    const QStringView trimmed = kit::trimmedWhiteSpaceAndNewlines(text);
    if (ignoresSpacesOnly && trimmed.isEmpty())
        return true;
    // Lengths are what the user sees: a letter with its accent, a flag or CR LF is one.
    return minimumLength > 0 && kit::graphemeCount(trimmed) < minimumLength;
}

} // namespace vavi
