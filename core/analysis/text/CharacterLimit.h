#pragma once

#include "kit/foundation/Graphemes.h"

#include <QStringView>

namespace vavi {

// Whether the text has more than `limit` characters (grapheme clusters). Only looks at about
// the first `limit` clusters, so a huge copy costs no more than a short one.
inline bool exceedsCharacters(QStringView text, qsizetype limit)
{
    return kit::graphemePrefix(text, limit).size() < text.size();
}

} // namespace vavi
