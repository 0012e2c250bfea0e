#pragma once

#include "kit/foundation/EnumNames.h"

#include <array>
#include <string_view>

namespace vavi {

// How far a paste got.
enum class PasteOutcome {
    // On the clipboard, the target activated and the paste chord scheduled.
    pasted,
    // On the clipboard only: no target, typing not permitted, or the target could not be activated.
    copied,
    // Nothing written: the payload was empty.
    failed,
};

} // namespace vavi

template <>
struct kit::EnumNames<vavi::PasteOutcome> {
    static constexpr std::array<std::string_view, 3> names{"pasted", "copied", "failed"};
};
