#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {

// Makes the module Pellmar.GitHub importable in an engine. Its types are made by the host and reach
// views as required properties.
class GitHubQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.GitHub"};

    static void install(QQmlEngine &engine);
};

} // namespace kit
