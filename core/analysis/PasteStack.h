#pragma once

#include "kit/foundation/EnumNames.h"

// The copies stacked in the panel to be pasted together.
struct PasteStack {
    // How the texts of a stack are joined into one paste.
    enum class Separator { newLine, comma, space };
};

template <>
struct kit::EnumNames<PasteStack::Separator> {
    static constexpr std::array<std::string_view, 3> names{"newLine", "comma", "space"};
};
