#pragma once

#include "core/analysis/PasteStack.h"
#include "kit/foundation/EnumNames.h"

#include <QString>

#include <optional>

// How the panel pastes a stack of copies: one per paste keystroke, or joined into one text.
enum class VaviStackMode { onePerPaste, newLines, commas, spaces };

template <>
struct kit::EnumNames<VaviStackMode> {
    static constexpr std::array<std::string_view, 4> names{"onePerPaste", "newLines", "commas", "spaces"};
};

QString title(VaviStackMode mode);

// The joiner of the stack's texts; nothing when each paste takes the next copy.
std::optional<vavi::PasteStack::Separator> separator(VaviStackMode mode);
