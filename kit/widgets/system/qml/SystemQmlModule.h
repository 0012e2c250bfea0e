#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {

// Makes the module Pellmar.System importable in an engine. Its sources are made by the host
// and reach views as required properties.
class SystemQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.System"};

    static void install(QQmlEngine &engine);
};

} // namespace kit
