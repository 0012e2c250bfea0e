#include "core/analysis/text/TextCase.h"

#include "kit/foundation/Graphemes.h"

namespace vavi {

QString upperFirst(const QString &text)
{
    const qsizetype first = kit::graphemePrefix(text, 1).size();
    return text.first(first).toUpper() + text.sliced(first);
}

} // namespace vavi
