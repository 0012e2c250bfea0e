#pragma once

#include "core/capture/VaviTargetApp.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace app {

// What the library window asks of the desktop around it: which application is in front and
// when that changes (a paste from the library goes there), giving the front to an application,
// and the name of the browser its links open in. The shell answers from the X server, tests
// and benchmarks from a fake. Main thread only.
class LibraryDesktop {
public:
    virtual ~LibraryDesktop() = default;

    // The application in front, this one included; none when no window is active or the
    // desktop cannot tell.
    virtual std::optional<vavi::VaviTargetApp> frontmost() = 0;
    // Calls `changed` at every activation of a window for as long as the handle lives; a null
    // handle hears none.
    [[nodiscard]] virtual std::unique_ptr<QObject> watchActivations(std::function<void()> changed) = 0;
    virtual void activate(const vavi::VaviTargetApp &app) = 0;
    // The default web browser's name, empty when the desktop names none.
    virtual QString browserName() = 0;

    // A desktop with nothing in front, no activations to hear and no browser's name, which
    // activates nothing: the library window's own when it is given none.
    static std::unique_ptr<LibraryDesktop> none();
};

} // namespace app
