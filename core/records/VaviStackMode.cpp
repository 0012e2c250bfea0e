#include "core/records/VaviStackMode.h"

using namespace Qt::StringLiterals;

namespace vavi {

QString title(VaviStackMode mode)
{
    switch (mode) {
    case VaviStackMode::onePerPaste: return u"One per ⌘V"_s;
    case VaviStackMode::newLines: return u"New lines"_s;
    case VaviStackMode::commas: return u"Commas"_s;
    case VaviStackMode::spaces: return u"Spaces"_s;
    }
    return {};
}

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
