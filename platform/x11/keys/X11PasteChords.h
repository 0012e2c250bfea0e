#pragma once

#include "platform/PasteChords.h"
#include "platform/x11/keys/PasteChordWatch.h"

#include <QByteArray>

#include <memory>

namespace platform {

// The paste chords of the X server: each watch is a `PasteChordWatch` of its own, so the server
// sends raw keys exactly while some watch lives.
class X11PasteChords final : public PasteChords {
public:
    // An empty display name means $DISPLAY.
    explicit X11PasteChords(QByteArray displayName = {}) : m_displayName(std::move(displayName)) {}

    [[nodiscard]] Watch watch(std::function<void()> pasted) override
    {
        auto watch = std::make_shared<PasteChordWatch>(std::move(pasted), m_displayName);
        return Watch([watch = std::move(watch)]() mutable { watch.reset(); });
    }

private:
    QByteArray m_displayName;
};

} // namespace platform
