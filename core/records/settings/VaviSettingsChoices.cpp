/*
 * Gives the caption for each panel size; a value outside the three enumerators yields a null
 * string.
 */
#include "core/records/settings/VaviSettingsChoices.h"

using namespace Qt::StringLiterals;

namespace vavi {

QString caption(VaviPanelSize size)
{
    switch (size) {
    case VaviPanelSize::compact: return u"List only"_s;
    case VaviPanelSize::regular: return u"List and preview"_s;
    case VaviPanelSize::large: return u"Bigger preview"_s;
    }
    return {};
}

} // namespace vavi
