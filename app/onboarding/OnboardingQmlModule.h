#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {
class HouseAppearance;
}

namespace app {

// Makes the module Pellmar.Onboarding importable in an engine, with the palette, controls and
// symbols every window shares (Pellmar.Common) and the kit's welcome base under it.
class OnboardingQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.Onboarding"};

    // `appearance` must outlive the engine's singletons.
    static void install(QQmlEngine &engine, kit::HouseAppearance *appearance = nullptr);
};

} // namespace app
