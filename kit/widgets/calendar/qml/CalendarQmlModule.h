#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {

// Makes the module Pellmar.Calendar importable in an engine.
class CalendarQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.Calendar"};

    static void install(QQmlEngine &engine);
};

} // namespace kit
