#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {

class HouseAppearance;

// Makes the module Pellmar.HouseSettings importable in an engine, with Pellmar.House under it
// (HouseQmlModule::install) and the image provider of its symbols.
class HouseSettingsQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.HouseSettings"};

    // `appearance` must outlive the engine's singletons.
    static void install(QQmlEngine &engine, HouseAppearance *appearance = nullptr);
};

} // namespace kit
