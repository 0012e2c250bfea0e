#include "core/records/VaviKind.h"

namespace vavi {

bool isTextual(VaviKind kind)
{
    switch (kind) {
    case VaviKind::text:
    case VaviKind::richText:
    case VaviKind::color:
    case VaviKind::code:
        return true;
    case VaviKind::link:
    case VaviKind::image:
    case VaviKind::file:
        return false;
    }
    return false;
}

QString symbolName(VaviKind kind)
{
    switch (kind) {
    case VaviKind::text: return QStringLiteral("text.alignleft");
    case VaviKind::richText: return QStringLiteral("textformat");
    case VaviKind::link: return QStringLiteral("link");
    case VaviKind::image: return QStringLiteral("photo");
    case VaviKind::file: return QStringLiteral("doc");
    case VaviKind::color: return QStringLiteral("paintpalette");
    case VaviKind::code: return QStringLiteral("chevron.left.forwardslash.chevron.right");
    }
    return {};
}

} // namespace vavi
