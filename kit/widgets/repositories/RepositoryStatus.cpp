/*
 * Derives the names shown for a status from its optional fields, each through a chain of
 * fallbacks, so that the head and the remote can be named even when git reported neither.
 */
#include "kit/widgets/repositories/RepositoryStatus.h"

using namespace Qt::StringLiterals;

namespace kit {

namespace {

constexpr qsizetype shortHeadLength = 7;

} // namespace

std::optional<QString> RepositoryStatus::shortHead() const
{
    // An id shorter than seven characters is returned whole.
    return head ? std::optional(head->left(shortHeadLength)) : std::nullopt;
}

QString RepositoryStatus::headName() const
{
    if (branch)
        return *branch;
    if (const std::optional<QString> shortened = shortHead())
        return *shortened;
    return u"HEAD"_s;
}

QString RepositoryStatus::remoteName() const
{
    if (upstream) {
        // Split once only: the branch part may hold slashes of its own.
        const qsizetype slash = upstream->indexOf(u'/');
        // "origin/feature/x" gives "origin"; "main", with no slash, gives "main"; "/x" has an
        // empty first part and gives "x".
        const QString first = slash < 0 ? *upstream : upstream->left(slash);
        const QString rest = slash < 0 ? QString() : upstream->sliced(slash + 1);
        if (!first.isEmpty())
            return first;
        if (!rest.isEmpty())
            return rest;
    }
    if (remotes.isEmpty() || remotes.contains(u"origin"_s))
        return u"origin"_s;
    return remotes.first();
}

} // namespace kit
