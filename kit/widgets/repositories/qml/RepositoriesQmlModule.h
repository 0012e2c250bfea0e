#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {

// Makes the module Pellmar.Repositories importable in an engine. Its types are made by the host and reach
// views as required properties.
class RepositoriesQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.Repositories"};

    static void install(QQmlEngine &engine);
};

} // namespace kit
