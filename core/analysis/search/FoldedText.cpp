/*
 * Chooses a folded text's storage form at construction and compares prefixes across forms.
 */
#include "core/analysis/search/FoldedText.h"

#include <algorithm>

namespace vavi {

FoldedText::FoldedText(const QString &folded)
{
    // Also true for an empty text, which therefore stays narrow.
    const bool fits = std::all_of(folded.cbegin(), folded.cend(), [](QChar c) { return c.unicode() <= 0xff; });
    if (fits) {
        m_narrow = folded.toLatin1();
    } else {
        m_wide = folded;
        m_isWide = true;
    }
}

bool FoldedText::startsWith(const FoldedText &other) const
{
    // The nested visits cover all four pairings of forms.
    return visit([&](auto text) { return other.visit([&](auto start) { return text.startsWith(start); }); });
}

} // namespace vavi
