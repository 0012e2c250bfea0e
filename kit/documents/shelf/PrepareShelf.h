#pragma once

#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/shelf/SharedShelf.h"

#include <QList>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

namespace kit {

using EarlierShelfLoader = std::function<std::optional<SharedShelf::Earlier>()>;

// What a program does with the shelf as it starts, in one update: merges the older shelf of
// `source` once (the loader is not asked when the document already merged it) and notes the
// boot, which clears the items after a restart unless they are kept. Gives the items merged.
[[nodiscard]] std::expected<QList<ShelfItem>, SharedDocumentError>
prepareShelf(SharedDocument<SharedShelf> &document, const QString &source, const ShelfBoot &boot,
             const EarlierShelfLoader &loadEarlier);

} // namespace kit
