/*
 * Compares and hashes library sections, so that choosing the section already shown can be told
 * from a real change and sections can serve as keys in Qt's hashed containers. Both functions
 * branch on the case in the same way: a payload added to one must be added to the other.
 */
#include "core/models/library/VaviLibrarySection.h"

namespace vavi {

bool operator==(const VaviLibrarySection &a, const VaviLibrarySection &b)
{
    if (a.which != b.which)
        return false;
    switch (a.which) {
    case VaviLibrarySection::Case::kind:
        return a.filter == b.filter;
    case VaviLibrarySection::Case::pinboard:
        return a.pinboardID == b.pinboardID;
    case VaviLibrarySection::Case::app:
        return a.appID == b.appID;
    // Nothing beyond the case tells these sections apart, so leftover values in their other fields
    // are ignored.
    case VaviLibrarySection::Case::all:
    case VaviLibrarySection::Case::today:
    case VaviLibrarySection::Case::pinned:
        break;
    }
    return true;
}

size_t qHash(const VaviLibrarySection &section, size_t seed)
{
    // Hashes what equality reads and nothing else, so equal sections hash alike.
    seed = qHashMulti(seed, static_cast<int>(section.which));
    switch (section.which) {
    case VaviLibrarySection::Case::kind:
        return qHashMulti(seed, static_cast<int>(section.filter));
    case VaviLibrarySection::Case::pinboard:
        return qHashMulti(seed, section.pinboardID);
    case VaviLibrarySection::Case::app:
        return qHashMulti(seed, section.appID);
    case VaviLibrarySection::Case::all:
    case VaviLibrarySection::Case::today:
    case VaviLibrarySection::Case::pinned:
        break;
    }
    return seed;
}

} // namespace vavi
