#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {
class HouseAppearance;
}

namespace app {

// Makes the module Pellmar.Panel importable in an engine, with the modules it builds on
// (Pellmar.Common, Pellmar.House); the palettes follow `appearance`, which must outlive the
// engine's singletons.
class PanelQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.Panel"};

    static void install(QQmlEngine &engine, kit::HouseAppearance *appearance = nullptr);
};

} // namespace app
