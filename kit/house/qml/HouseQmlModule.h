#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {

class HouseAppearance;

// Makes the module Pellmar.House importable in an engine and lets its palettes follow an
// appearance. Without an appearance they stay light unless a view sets their `isDark`.
class HouseQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.House"};
    // Where the engine keeps the appearance the palette singletons follow.
    static constexpr const char *appearanceProperty = "pellmarHouseAppearance";

    // `appearance` must outlive the engine's singletons.
    static void install(QQmlEngine &engine, HouseAppearance *appearance = nullptr);
};

} // namespace kit
