#include "kit/widgets/repositories/RepositoryOperation.h"

using namespace Qt::StringLiterals;

namespace kit {

std::optional<RepositoryOperation> detectRepositoryOperation(const std::function<bool(const QString &name)> &exists)
{
    if (exists(u"rebase-merge"_s))
        return RepositoryOperation::rebasing;
    // git keeps this folder for a patch-based rebase and for a mailbox apply alike; only the
    // apply leaves "applying" in it.
    if (exists(u"rebase-apply"_s))
        return exists(u"rebase-apply/applying"_s) ? RepositoryOperation::applying : RepositoryOperation::rebasing;
    if (exists(u"MERGE_HEAD"_s))
        return RepositoryOperation::merging;
    if (exists(u"CHERRY_PICK_HEAD"_s))
        return RepositoryOperation::cherryPicking;
    if (exists(u"REVERT_HEAD"_s))
        return RepositoryOperation::reverting;
    if (exists(u"BISECT_LOG"_s))
        return RepositoryOperation::bisecting;
    return std::nullopt;
}

} // namespace kit
