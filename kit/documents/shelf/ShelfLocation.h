#pragma once

#include "kit/documents/shelf/ShelfItem.h"
#include "kit/documents/shelf/ShelfPlaces.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kit {

// Where a shelf item's file is now. Only `gone` lets an item be taken off the shelf: a file
// on an unplugged disk waits, and one behind a refused permission is unseen.
struct ShelfLocation {
    enum class Kind { found, waiting, unseen, gone };

    Kind kind = Kind::gone;
    // For `found`: the file's path, and a new bookmark when the old one was stale or the file
    // was found by its stored path (none when one could not be made).
    QString path;
    std::optional<QByteArray> refreshed;

    // Touches the file system and may block on a slow disk; reads only the item it is given.
    static ShelfLocation locate(const ShelfItem &item, const ShelfPlaces &places);
    // An errno that tells the file's existence was hidden from this user.
    static bool isPermissionDenied(int error);

    friend bool operator==(const ShelfLocation &, const ShelfLocation &) = default;
};

} // namespace kit
