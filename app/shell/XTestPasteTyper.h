#pragma once

#include "core/capture/PasteTyper.h"
#include "platform/x11/X11PasteChord.h"

namespace app {

// Types Ctrl+V into the paste target through XTest, only while the target still has the focus.
class XTestPasteTyper final : public vavi::PasteTyper {
public:
    // An empty display name means $DISPLAY.
    explicit XTestPasteTyper(QByteArray displayName = {}) : m_chord(std::move(displayName)) {}

    void sendPaste(const vavi::VaviTargetApp &target) override { m_chord.typeInto(target.pid); }

private:
    platform::X11PasteChord m_chord;
};

} // namespace app
