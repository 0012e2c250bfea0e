#pragma once

#include "core/capture/PasteTyper.h"

#include <QList>

namespace platform {

// Records each chord and the target it was meant for.
class FakePasteTyper final : public vavi::PasteTyper {
public:
    QList<vavi::VaviTargetApp> typed;

    void sendPaste(const vavi::VaviTargetApp &target) override { typed.append(target); }
};

} // namespace platform
