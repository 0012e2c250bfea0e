#pragma once

#include "core/models/VaviFrontmost.h"

#include <QSet>

#include <functional>

namespace platform {

// A desktop a test sets up by hand: which application is in front, which processes run, what
// lies behind this one. `activateVavi` makes this application the front, as the real one does.
class FakeFrontmost final : public vavi::VaviFrontmost {
public:
    static constexpr qint32 ownProcess = 100;

    std::optional<vavi::VaviTargetApp> front;
    std::optional<vavi::VaviTargetApp> behind;
    QSet<qint32> running;
    bool vaviActive = false;
    bool vaviWindowShown = false;
    int vaviActivations = 0;
    // Told each time the front is asked for, as a test wants to know when that happens.
    std::function<void()> asked;

    std::optional<vavi::VaviTargetApp> frontmost() const override
    {
        if (asked)
            asked();
        return vaviActive ? std::optional(vavi::VaviTargetApp{.pid = ownProcess}) : front;
    }
    qint32 ownPID() const override { return ownProcess; }
    bool isVaviActive() const override
    {
        if (asked)
            asked();
        return vaviActive;
    }
    bool showsVaviWindow() const override { return vaviWindowShown; }
    void activateVavi() override
    {
        vaviActive = true;
        ++vaviActivations;
    }
    bool isRunning(const vavi::VaviTargetApp &app) const override { return running.contains(app.pid); }
    std::optional<vavi::VaviTargetApp> appBehindVavi() const override { return behind; }
};

} // namespace platform
