#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {

// Makes the module Pellmar.AiUsage importable in an engine.
class AIUsageQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.AiUsage"};

    static void install(QQmlEngine &engine);
};

} // namespace kit
