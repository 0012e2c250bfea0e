#include "platform/x11/keys/XTestPasteTyper.h"

#include <array>
#include <utility>

namespace platform {

vavi::PasteTyper::Result XTestPasteTyper::resultOf(X11PasteChord::Result chord)
{
    using Chord = X11PasteChord::Result;
    static constexpr std::array<std::pair<Chord, Result>, 4> table{{
        {Chord::typed, Result::typed},
        {Chord::focusMoved, Result::focusLost},
        {Chord::unavailable, Result::unavailable},
        {Chord::selectionNotSet, Result::selectionNotSet},
    }};
    for (const auto &[from, to] : table) {
        if (from == chord)
            return to;
    }
    // A chord result this table does not know typed nothing the paster can count on.
    return Result::unavailable;
}

} // namespace platform
