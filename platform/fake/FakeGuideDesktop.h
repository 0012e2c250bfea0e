#pragma once

#include "kit/welcome/GuideDesktop.h"

namespace platform {

// A desktop a test sets up by hand for the settings guide: the application in front and the
// windows, topmost first. It counts how often the window list was read.
class FakeGuideDesktop final : public kit::GuideDesktop {
public:
    std::optional<FrontApp> front;
    QList<Window> list;
    int windowReads = 0;

    std::optional<FrontApp> frontApp() override { return front; }
    QList<Window> windows() override
    {
        ++windowReads;
        return list;
    }
};

} // namespace platform
