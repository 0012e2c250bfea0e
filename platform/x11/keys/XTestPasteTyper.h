#pragma once

#include "core/capture/PasteTyper.h"
#include "platform/x11/keys/X11PasteChord.h"

namespace platform {

// Types the paste chord into the paste target through XTest, only while the target still has the
// focus: Ctrl+V, or a terminal's own keys.
class XTestPasteTyper final : public vavi::PasteTyper {
public:
    // An empty display name means $DISPLAY. `selectionFromClipboard` serves the terminals that
    // paste the primary selection.
    explicit XTestPasteTyper(X11PasteChord::SelectionFromClipboard selectionFromClipboard = {},
                             QByteArray displayName = {})
        : m_chord(std::move(displayName), std::move(selectionFromClipboard))
    {
    }

    Result sendPaste(const vavi::VaviTargetApp &target) override { return resultOf(m_chord.typeInto(target.pid)); }

    // What the chord's outcome on the X server means to the paster.
    static Result resultOf(X11PasteChord::Result chord);

private:
    X11PasteChord m_chord;
};

} // namespace platform
