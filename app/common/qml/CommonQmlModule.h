#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {
class HouseAppearance;
}

namespace app {

// Makes the modules Pellmar.Common and Pellmar.House importable in an engine, with the image
// provider of the named symbols; the palettes follow `appearance`, which must outlive the engine's
// singletons. Every window's own install calls it, so any engine that shows a view has it.
class CommonQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.Common"};

    static void install(QQmlEngine &engine, kit::HouseAppearance *appearance = nullptr);
};

} // namespace app
