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
    const QString text = item.text ? item.text->toString() : QString();
    const QStringView trimmed = kit::trimmedWhiteSpaceAndNewlines(text);
    if (ignoresSpacesOnly && trimmed.isEmpty())
        return true;
    // Lengths are what the user sees: a letter with its accent, a flag or CR LF is one.
    return minimumLength > 0 && kit::graphemeCount(trimmed) < minimumLength;
}

} // namespace vavi
