#pragma once

#include "core/capture/VaviScheduler.h"

namespace vavi {

// The scheduler of the running application: a single-shot timer on the context's thread.
class VaviTimerScheduler final : public VaviScheduler {
public:
    void after(double seconds, QObject *context, std::function<void()> work) override;
};

} // namespace vavi
