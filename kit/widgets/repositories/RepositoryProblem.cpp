/*
 * Takes a problem's title from its kind's title table.
 */
#include "kit/widgets/repositories/RepositoryProblem.h"

namespace kit {

QString RepositoryProblem::title() const
{
    return enumTitle(m_kind);
}

} // namespace kit
