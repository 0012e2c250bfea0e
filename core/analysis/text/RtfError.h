#pragma once

#include "kit/foundation/EnumNames.h"

namespace vavi {

// Why a rich-text document was refused. Each is a bound the reader keeps so that a hostile
// copy costs no more than a large honest one.
enum class RtfError {
    notRtf,              // the bytes do not open with "{\rtf"
    tooLarge,            // more bytes than a rich form may hold
    tooDeep,             // groups nested deeper than the reader follows
    controlWordTooLong,  // a control word of more letters than any real one
    parameterOutOfRange, // a numeric parameter that does not fit 32 bits
    binaryOutOfBounds,   // a \bin run that claims bytes past the end of the input
};

} // namespace vavi

template <>
struct kit::EnumNames<vavi::RtfError> {
    static constexpr std::array<std::string_view, 6> names{
        "notRtf", "tooLarge", "tooDeep", "controlWordTooLong", "parameterOutOfRange", "binaryOutOfBounds"};
};
