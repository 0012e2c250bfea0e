/*
 * Derives an action's text identifier and its hash from the kind alone, so rows that differ only
 * in title, hint or example share both. Each takes in the payload when there is one and falls back
 * to the bare case otherwise.
 */
#include "core/models/panel/VaviPanelAction.h"

#include "kit/foundation/UuidText.h"

#include <QHashFunctions>

using namespace Qt::StringLiterals;

namespace vavi {

QString VaviPanelAction::id() const
{
    // A payload case made through the plain constructor leaves the switch by its break:
    // Kind(Case::transform) is named just "transform".
    switch (kind.kind()) {
    case Kind::Case::transform:
        if (const std::optional<VaviTransform> transform = kind.transformation())
            return u"transform."_s + kit::enumName(*transform);
        break;
    case Kind::Case::colour:
        if (const std::optional<VaviColorFormat> format = kind.format())
            return u"colour."_s + kit::enumName(*format);
        break;
    case Kind::Case::addToPinboard:
        if (const std::optional<QUuid> &board = kind.pinboardID())
            return u"pinboard."_s + kit::uuidText(*board);
        break;
    default: break;
    }
    return kit::enumName(kind.kind());
}

size_t qHash(const VaviPanelAction::Kind &kind, size_t seed)
{
    const int number = static_cast<int>(kind.kind());
    // The makers set one payload at most, so the first one found is the only one.
    if (const std::optional<VaviTransform> transform = kind.transformation())
        return qHashMulti(seed, number, kit::enumName(*transform));
    if (const std::optional<VaviColorFormat> format = kind.format())
        return qHashMulti(seed, number, kit::enumName(*format));
    if (const std::optional<QUuid> &board = kind.pinboardID())
        return qHashMulti(seed, number, *board);
    return qHashMulti(seed, number);
}

} // namespace vavi
