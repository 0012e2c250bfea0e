#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {
class HouseAppearance;
}

namespace app {

// Makes the modules Pellmar.Panel and Pellmar.House importable in an engine; the panel's style
// follows `appearance`, which must outlive the engine's singletons.
class PanelQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.Panel"};

    static void install(QQmlEngine &engine, kit::HouseAppearance *appearance = nullptr);
};

} // namespace app
