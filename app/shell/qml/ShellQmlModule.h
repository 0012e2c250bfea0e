#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace app {

// Makes the module Pellmar.Shell (the windows' menu bar) importable in an engine. It builds on
// Qt's own modules only, so it takes no appearance.
class ShellQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.Shell"};

    static void install(QQmlEngine &engine);
};

} // namespace app
