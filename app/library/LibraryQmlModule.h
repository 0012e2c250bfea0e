#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {
class HouseAppearance;
}

namespace app {

// Makes the module Pellmar.Library importable in an engine, with the modules it builds on
// (Pellmar.Panel, Pellmar.Common, Pellmar.House and Pellmar.Shell); its palette follows
// `appearance`, which must outlive the engine's singletons.
class LibraryQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.Library"};

    static void install(QQmlEngine &engine, kit::HouseAppearance *appearance = nullptr);
};

} // namespace app
