/*
 * Turns the location of one item into a patch entry under the item's id, together with the
 * bookmark that was looked at.
 */
#include "kit/documents/shelf/ShelfPatch.h"

#include "kit/documents/shelf/SharedShelf.h"

#include <QFileInfo>

namespace kit {

void ShelfPatch::record(const ShelfItem &item, const ShelfLocation &location)
{
    switch (location.kind) {
    case ShelfLocation::Kind::gone:
        gone.insert(item.id, item.bookmark);
        return;
    case ShelfLocation::Kind::found:
        // QHash::insert replaces the value under a key it already holds, so recording the same id
        // as found twice keeps the later result.
        found.insert(item.id, Found{.lookedAt = item.bookmark,
                                    .bookmark = location.refreshed,
                                    .name = QFileInfo(location.path).fileName(),
                                    .path = SharedShelf::displayPath(location.path)});
        return;
    case ShelfLocation::Kind::waiting:
    case ShelfLocation::Kind::unseen:
        return;
    }
}

} // namespace kit
