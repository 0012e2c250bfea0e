#pragma once

#include "core/capture/VaviTargetApp.h"

namespace vavi {

// Types the paste chord on the user's behalf.
class PasteTyper {
public:
    virtual ~PasteTyper() = default;

    // Types the chord into `target`, and only while one of its windows still has the keyboard
    // focus: a chord typed into whatever window happens to be in front could paste a sensitive
    // copy into the wrong application. When the focus has moved on, nothing is typed and the copy
    // just stays on the clipboard.
    virtual void sendPaste(const VaviTargetApp &target) = 0;
};

} // namespace vavi
