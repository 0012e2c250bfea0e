#pragma once

#include "kit/foundation/ObserverList.h"
#include "platform/PasteChords.h"

namespace platform {

// Paste chords told when a test says so, to every watch alive.
class FakePasteChords final : public PasteChords {
public:
    [[nodiscard]] Watch watch(std::function<void()> pasted) override
    {
        ++m_watchesMade;
        return m_watchers.add([pasted = std::move(pasted)] { pasted(); });
    }

    int watchCount() const { return m_watchers.size(); }
    int watchesMade() const { return m_watchesMade; }
    void press() const { m_watchers.notify(); }

private:
    kit::ObserverList<> m_watchers;
    int m_watchesMade = 0;
};

} // namespace platform
