// libFuzzer target for git's status parser: any bytes must give a status whose counts agree
// with each other and whose kept changes never pass the limit, conflicts first, without a
// crash or a hang.
#include "FuzzInput.h"

#include "kit/widgets/repositories/RepositoryStatusParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using fuzz::require;

} // namespace

PELLMAR_FUZZ_TARGET(repository_status)
{
    const kit::RepositoryStatus status = kit::RepositoryStatusParser::parse(
        QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    require(status.changes.size() <= kit::RepositoryStatusParser::changeLimit);
    require(status.changes.size() <= status.changeCount);
    require(status.untrackedCount + status.conflictCount <= status.changeCount);
    require(status.remotes.isEmpty());
    bool othersBegun = false;
    for (const kit::RepositoryChange &change : status.changes) {
        require(!change.path.isEmpty());
        const bool conflict = change.kind == kit::RepositoryChangeKind::conflicted;
        require(!(conflict && othersBegun));
        othersBegun = othersBegun || !conflict;
    }
    return 0;
}
