#include "core/analysis/PasteStack.h"

namespace vavi {

std::optional<PasteStack::Separator> separator(VaviStackMode mode)
{
    switch (mode) {
    case VaviStackMode::onePerPaste: return std::nullopt;
    case VaviStackMode::newLines: return PasteStack::Separator::newLine;
    case VaviStackMode::commas: return PasteStack::Separator::comma;
    case VaviStackMode::spaces: return PasteStack::Separator::space;
    }
    return std::nullopt;
}

} // namespace vavi
