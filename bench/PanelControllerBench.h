#pragma once

#include "app/panel/window/VaviPanelController.h"
#include "core/models/panel/VaviPanelFocus.h"
#include "kit/files/UserDefaults.h"
#include "bench/EngineBench.h"
#include "platform/desktop/DesktopEntries.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <memory>

namespace panelbench {

// The panel controller's services as the benches that show the real window build them: a
// scratch folder for the previews, the benches' own calendar, the main loop's scheduler and no
// settings, library or browser hooks. `clock` is any shared clock object with `now()`.
template <typename Clock>
app::VaviPanelController::Services controllerServices(vavi::VaviEngine &engine, vavi::VaviPanelFocus &focus,
                                                      kit::UserDefaults &defaults,
                                                      platform::DesktopEntries &entries,
                                                      const QString &scratch, std::shared_ptr<Clock> clock)
{
    return {
        .engine = engine,
        .focus = focus,
        .defaults = defaults,
        .entries = entries,
        .houseAppearance = nullptr,
        .scratchRoot = scratch + QStringLiteral("/Quick Look"),
        .now = [clock] { return clock->now(); },
        .scheduler = enginebench::timerScheduler(),
        .calendar = vavi::Calendar::forLocale(QLocale(QLocale::English, QLocale::UnitedKingdom),
                                              QTimeZone("Europe/London")),
    };
}

} // namespace panelbench
