#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {

class HouseAppearance;

// Makes the module Pellmar.Welcome importable in an engine, with Pellmar.House and
// Pellmar.HouseSettings under it.
class HouseWelcomeQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.Welcome"};

    // `appearance` must outlive the engine's singletons.
    static void install(QQmlEngine &engine, HouseAppearance *appearance = nullptr);
};

} // namespace kit
