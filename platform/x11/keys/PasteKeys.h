#pragma once

#include "kit/foundation/EnumNames.h"

#include <array>
#include <string_view>

namespace platform {

// The keys that make a window paste what the clipboard holds.
enum class PasteKeys {
    // What almost every application takes.
    controlV,
    // The terminals that leave Ctrl+V to the shell, whose quoted insert would swallow it.
    controlShiftV,
    // The terminals whose only default paste key pastes the primary selection: the selection is
    // set to the clipboard's content first.
    shiftInsert,
};

} // namespace platform

template <>
struct kit::EnumNames<platform::PasteKeys> {
    static constexpr std::array<std::string_view, 3> names{"controlV", "controlShiftV", "shiftInsert"};
};
