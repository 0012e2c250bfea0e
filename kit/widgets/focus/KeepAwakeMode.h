#pragma once

namespace kit {

// What a keep-awake session keeps awake: the display, or only the system (the display may
// sleep).
enum class KeepAwakeMode { display, system };

} // namespace kit
