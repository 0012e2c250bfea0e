#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>

// The small choices of the settings that are only a name and a title.

// The panel's size.
enum class VaviPanelSize { compact, regular, large };

template <>
struct kit::EnumNames<VaviPanelSize> {
    static constexpr std::array<std::string_view, 3> names{"compact", "regular", "large"};
};

QString title(VaviPanelSize size);
// What the size shows, for the settings window's picker.
QString caption(VaviPanelSize size);

// Where the panel opens.
enum class VaviPanelPosition { centre, nearPointer, whereItWas };

template <>
struct kit::EnumNames<VaviPanelPosition> {
    static constexpr std::array<std::string_view, 3> names{"centre", "nearPointer", "whereItWas"};
};

QString title(VaviPanelPosition position);

// The appearance of the application's windows.
enum class VaviAppearance { system, light, dark };

template <>
struct kit::EnumNames<VaviAppearance> {
    static constexpr std::array<std::string_view, 3> names{"system", "light", "dark"};
};

QString title(VaviAppearance appearance);

// The order of the library's list.
enum class VaviLibrarySort { newest, mostPasted, name };

template <>
struct kit::EnumNames<VaviLibrarySort> {
    static constexpr std::array<std::string_view, 3> names{"newest", "mostPasted", "name"};
};

QString title(VaviLibrarySort sort);

// List or grid in the library window; shown as icons, so it has no title.
enum class VaviLibraryLayout { list, grid };

template <>
struct kit::EnumNames<VaviLibraryLayout> {
    static constexpr std::array<std::string_view, 2> names{"list", "grid"};
};

// Whether new images are kept as copied or as smaller JPEG copies.
enum class VaviImageKeeping { originals, compressed };

template <>
struct kit::EnumNames<VaviImageKeeping> {
    static constexpr std::array<std::string_view, 2> names{"originals", "compressed"};
};

QString title(VaviImageKeeping keeping);
