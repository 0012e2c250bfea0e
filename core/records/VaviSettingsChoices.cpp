#include "core/records/VaviSettingsChoices.h"

using namespace Qt::StringLiterals;

namespace vavi {

QString title(VaviPanelSize size)
{
    switch (size) {
    case VaviPanelSize::compact: return u"Compact"_s;
    case VaviPanelSize::regular: return u"Regular"_s;
    case VaviPanelSize::large: return u"Large"_s;
    }
    return {};
}

QString caption(VaviPanelSize size)
{
    switch (size) {
    case VaviPanelSize::compact: return u"List only"_s;
    case VaviPanelSize::regular: return u"List and preview"_s;
    case VaviPanelSize::large: return u"Bigger preview"_s;
    }
    return {};
}

QString title(VaviPanelPosition position)
{
    switch (position) {
    case VaviPanelPosition::centre: return u"Centre of the screen with the pointer"_s;
    case VaviPanelPosition::nearPointer: return u"Near the pointer"_s;
    case VaviPanelPosition::whereItWas: return u"Where it was last"_s;
    }
    return {};
}

QString title(VaviAppearance appearance)
{
    switch (appearance) {
    case VaviAppearance::system: return u"System"_s;
    case VaviAppearance::light: return u"Light"_s;
    case VaviAppearance::dark: return u"Dark"_s;
    }
    return {};
}

QString title(VaviLibrarySort sort)
{
    switch (sort) {
    case VaviLibrarySort::newest: return u"Newest"_s;
    case VaviLibrarySort::mostPasted: return u"Most Pasted"_s;
    case VaviLibrarySort::name: return u"Name"_s;
    }
    return {};
}

QString title(VaviImageKeeping keeping)
{
    switch (keeping) {
    case VaviImageKeeping::originals: return u"Originals"_s;
    case VaviImageKeeping::compressed: return u"Compressed copies"_s;
    }
    return {};
}

} // namespace vavi
