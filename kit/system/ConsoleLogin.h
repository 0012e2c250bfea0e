#pragma once

#include "kit/foundation/Date.h"

#include <optional>

namespace kit {

// When the current user last logged in at this machine's own screen and keyboard.
class ConsoleLogin {
public:
    virtual ~ConsoleLogin() = default;

    // Nothing when no such login is known or the system could not be asked.
    virtual std::optional<Date> consoleLoginDate() = 0;
};

} // namespace kit
