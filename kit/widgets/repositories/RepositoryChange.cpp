/*
 * Cuts the last component out of a changed path: "src/kit/" and "src/kit" both give "kit".
 */
#include "kit/widgets/repositories/RepositoryChange.h"

namespace kit {

QString RepositoryChange::name() const
{
    QStringView rest = path;
    if (rest.endsWith(u'/'))
        rest.chop(1);
    const qsizetype slash = rest.lastIndexOf(u'/');
    return (slash < 0 ? rest : rest.sliced(slash + 1)).toString();
}

} // namespace kit
