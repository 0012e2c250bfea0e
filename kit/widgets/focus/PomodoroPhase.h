#pragma once

#include "kit/foundation/EnumNames.h"

namespace kit {

// The phase a pomodoro timer is in, stored and exchanged by its case name.
enum class PomodoroPhase { focus, shortBreak, longBreak };

template <>
struct EnumNames<PomodoroPhase> {
    static constexpr std::array<std::string_view, 3> names{"focus", "shortBreak", "longBreak"};
    static constexpr std::array<std::string_view, 3> titles{"Focus", "Short break", "Long break"};
};

constexpr bool isBreak(PomodoroPhase phase)
{
    return phase != PomodoroPhase::focus;
}

} // namespace kit
