#pragma once

#include <QLatin1StringView>

class QQmlEngine;

namespace kit {

// Makes the module Pellmar.ShellCommands importable in an engine. Its types are made by the host
// and reach views as required properties.
class ShellCommandsQmlModule {
public:
    static constexpr QLatin1StringView uri{"Pellmar.ShellCommands"};

    static void install(QQmlEngine &engine);
};

} // namespace kit
