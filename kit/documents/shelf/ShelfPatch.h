#pragma once

#include "kit/documents/shelf/ShelfItem.h"
#include "kit/documents/shelf/ShelfLocation.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUuid>

#include <optional>

namespace kit {

// What locating the shelf's items found, to apply to the document inside its update. Each
// entry carries the bookmark that was looked at, so an item another program changed since
// is left as that program left it.
struct ShelfPatch {
    struct Found {
        QByteArray lookedAt;
        // The bookmark to store, or none to keep the current one.
        std::optional<QByteArray> bookmark;
        QString name;
        QString path;
        friend bool operator==(const Found &, const Found &) = default;
    };

    QHash<QUuid, QByteArray> gone;
    QHash<QUuid, Found> found;

    bool isEmpty() const { return gone.isEmpty() && found.isEmpty(); }
    // Takes in one item's location: `gone` and `found` make entries, waiting and unseen none.
    void record(const ShelfItem &item, const ShelfLocation &location);

    friend bool operator==(const ShelfPatch &, const ShelfPatch &) = default;
};

} // namespace kit
