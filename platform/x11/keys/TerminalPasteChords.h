#pragma once

#include "platform/x11/keys/PasteKeys.h"

#include <QString>

#include <optional>

namespace platform {

// The paste keys of a window by its WM_CLASS. Terminals read Ctrl+V as a key for the program
// running in them (the shell's quoted insert), so each known terminal gets the key it pastes with
// by default; every other window, and one without a class, gets Ctrl+V.
class TerminalPasteChords {
public:
    // Either half of WM_CLASS may name the terminal; case does not matter.
    static PasteKeys keysFor(const std::optional<QString> &instanceName, const std::optional<QString> &className);
};

} // namespace platform
