#pragma once

#include "kit/foundation/EnumNames.h"

#include <array>
#include <string_view>

namespace vavi {

// How far a paste got.
enum class PasteOutcome {
    // On the clipboard, and the paste chord typed into the target.
    pasted,
    // On the clipboard only: no target, typing not permitted, the target could not be activated,
    // or the chord could not be typed into it.
    copied,
    // Nothing written: the payload was empty.
    failed,
};

} // namespace vavi

template <>
struct kit::EnumNames<vavi::PasteOutcome> {
    static constexpr std::array<std::string_view, 3> names{"pasted", "copied", "failed"};
};
