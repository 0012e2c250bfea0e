/*
 * Makes a title by trimming first and cutting second, so leading spaces never use up the limit.
 */
#include "kit/documents/common/DocumentTitle.h"

#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"

namespace kit {

QString documentTitle(QStringView text, qsizetype limit)
{
    return graphemePrefix(trimmedWhiteSpaceAndNewlines(text), limit).toString();
}

} // namespace kit
