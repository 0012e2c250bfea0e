/*
 * Brings the shelf up to date as a program starts: older data is loaded before the shared update,
 * then merged and followed by the boot inside it.
 */
#include "kit/documents/shelf/PrepareShelf.h"

namespace kit {

std::expected<QList<ShelfItem>, SharedDocumentError> prepareShelf(SharedDocument<SharedShelf> &document,
                                                                  const QString &source, const ShelfBoot &boot,
                                                                  const EarlierShelfLoader &loadEarlier)
{
    std::optional<SharedShelf::Earlier> earlier;
    if (!document.value().merged.contains(source) && loadEarlier)
        earlier = loadEarlier();
    QList<ShelfItem> merged;
    // A loader that gives nothing leaves `source` unmerged, so the next start asks again. The
    // merge goes first because it may set `keepsAfterRestart`, which `noteBoot` reads.
    auto updated = document.update([&](SharedShelf &shelf) {
        // Another program may have merged the same source since the look above; merge then
        // does nothing.
        merged = earlier ? shelf.merge(earlier->items, earlier->keepsAfterRestart, source) : QList<ShelfItem>{};
        shelf.noteBoot(boot, SharedShelf::bootTolerance);
    });
    if (!updated)
        return std::unexpected(updated.error());
    return merged;
}

} // namespace kit
