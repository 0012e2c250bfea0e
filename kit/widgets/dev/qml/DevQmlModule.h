#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {

// Makes the module Pellmar.Dev importable in an engine. Its monitors are made by the host and
// reach views as required properties.
class DevQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.Dev"};

    static void install(QQmlEngine &engine);
};

} // namespace kit
