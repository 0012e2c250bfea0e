#pragma once

#include "core/capture/VaviTargetApp.h"

namespace vavi {

// Types the paste chord on the user's behalf.
class PasteTyper {
public:
    // What came of one chord; only `typed` reached the target.
    enum class Result {
        typed,
        // The target no longer had the keyboard focus, or had ended.
        focusLost,
        // No way to type: no display, or no typing extension on it.
        unavailable,
        // The target pastes a selection of its own, which could not be given the copy.
        selectionNotSet,
    };

    virtual ~PasteTyper() = default;

    // Types the chord into `target`, and only while one of its windows still has the keyboard
    // focus: a chord typed into whatever window happens to be in front could paste a sensitive
    // copy into the wrong application. When the focus has moved on, nothing is typed and the copy
    // just stays on the clipboard.
    virtual Result sendPaste(const VaviTargetApp &target) = 0;
};

} // namespace vavi
