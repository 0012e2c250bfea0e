#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {

// Makes the module Pellmar.Focus importable in an engine: the types `Pomodoro` (the runs of a
// pomodoro engine), `FocusWeek` (the shared focus of the current week), `KeepAwake` (the shared
// keep-awake session) and `FamilyCamera` (the camera claims), all made by the host and handed
// to the views.
class FocusQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.Focus"};

    static void install(QQmlEngine &engine);
};

} // namespace kit
