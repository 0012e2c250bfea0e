#include "core/analysis/VaviSearchEntry.h"

#include "kit/foundation/Graphemes.h"

namespace vavi {

FieldCharacters FieldCharacters::measure(QStringView field)
{
    FieldCharacters characters;
    const QList<qsizetype> ends = kit::graphemeEnds(field, measuredCount);
    qsizetype start = 0;
    for (const qsizetype end : ends) {
        if (end - start > 1)
            characters.joined.append({static_cast<std::int32_t>(start), static_cast<std::int32_t>(end - start)});
        start = end;
    }
    characters.measuredUnits = static_cast<std::int32_t>(start);
    return characters;
}

} // namespace vavi
