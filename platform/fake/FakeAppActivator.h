#pragma once

#include "core/capture/AppActivator.h"

#include <QList>

#include <functional>

namespace platform {

// Records every activation and answers what the test says.
class FakeAppActivator final : public vavi::AppActivator {
public:
    QList<vavi::VaviTargetApp> activated;
    bool answer = true;
    // Runs after each recorded activation, for a test that lets the target take the front.
    std::function<void(const vavi::VaviTargetApp &)> onActivate;

    bool activate(const vavi::VaviTargetApp &app) override
    {
        activated.append(app);
        if (onActivate)
            onActivate(app);
        return answer;
    }
};

} // namespace platform
