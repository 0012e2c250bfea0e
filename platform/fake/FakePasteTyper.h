#pragma once

#include "core/capture/PasteTyper.h"

#include <QList>

namespace platform {

// Records each chord and the target it was meant for, and answers what the test scripts.
class FakePasteTyper final : public vavi::PasteTyper {
public:
    QList<vavi::VaviTargetApp> typed;
    Result answer = Result::typed;

    Result sendPaste(const vavi::VaviTargetApp &target) override
    {
        typed.append(target);
        return answer;
    }
};

} // namespace platform
