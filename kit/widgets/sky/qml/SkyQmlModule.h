#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {

// Makes the module Pellmar.Sky importable in an engine: its singleton `Sky` gives views the
// day and sky values, and the image providers "pellmar-dawn" and "pellmar-mark" the kit's
// dawn picture and the maker's mark.
class SkyQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.Sky"};

    static void install(QQmlEngine &engine);
};

} // namespace kit
