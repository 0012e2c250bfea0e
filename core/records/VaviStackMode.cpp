#include "core/records/VaviStackMode.h"

using namespace Qt::StringLiterals;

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

std::optional<vavi::PasteStack::Separator> separator(VaviStackMode mode)
{
    switch (mode) {
    case VaviStackMode::onePerPaste: return std::nullopt;
    case VaviStackMode::newLines: return vavi::PasteStack::Separator::newLine;
    case VaviStackMode::commas: return vavi::PasteStack::Separator::comma;
    case VaviStackMode::spaces: return vavi::PasteStack::Separator::space;
    }
    return std::nullopt;
}
