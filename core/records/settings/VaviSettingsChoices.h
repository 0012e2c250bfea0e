#pragma once

#include "core/records/VaviTitle.h"
#include "kit/foundation/EnumNames.h"

#include <QString>

namespace vavi {

// The small choices of the settings that are only a name and a title.

// The panel's size.
enum class VaviPanelSize { compact, regular, large };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviPanelSize> {
    static constexpr std::array<std::string_view, 3> names{"compact", "regular", "large"};
    static constexpr std::array<std::string_view, 3> titles{"Compact", "Regular", "Large"};
};

namespace vavi {

// What the size shows, for the settings window's picker.
QString caption(VaviPanelSize size);

// Where the panel opens.
enum class VaviPanelPosition { centre, nearPointer, whereItWas };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviPanelPosition> {
    static constexpr std::array<std::string_view, 3> names{"centre", "nearPointer", "whereItWas"};
    static constexpr std::array<std::string_view, 3> titles{"Centre of the screen with the pointer", "Near the pointer", "Where it was last"};
};

namespace vavi {

// The appearance of the application's windows.
enum class VaviAppearance { system, light, dark };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviAppearance> {
    static constexpr std::array<std::string_view, 3> names{"system", "light", "dark"};
    static constexpr std::array<std::string_view, 3> titles{"System", "Light", "Dark"};
};

namespace vavi {

// The order of the library's list.
enum class VaviLibrarySort { newest, mostPasted, name };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviLibrarySort> {
    static constexpr std::array<std::string_view, 3> names{"newest", "mostPasted", "name"};
    static constexpr std::array<std::string_view, 3> titles{"Newest", "Most Pasted", "Name"};
};

namespace vavi {

// List or grid in the library window; shown as icons, so it has no title.
enum class VaviLibraryLayout { list, grid };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviLibraryLayout> {
    static constexpr std::array<std::string_view, 2> names{"list", "grid"};
};

namespace vavi {

// Whether new images are kept as copied or as smaller JPEG copies.
enum class VaviImageKeeping { originals, compressed };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviImageKeeping> {
    static constexpr std::array<std::string_view, 2> names{"originals", "compressed"};
    static constexpr std::array<std::string_view, 2> titles{"Originals", "Compressed copies"};
};

namespace vavi {

} // namespace vavi
