#pragma once

#include "kit/json/Json.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace vavi {

// A named, coloured board listing entry ids in the user's order. Ids may name entries that
// are gone; readers skip those.
struct Pinboard {
    QUuid id;
    QString name;
    QString color;
    QString symbol;
    QList<QUuid> itemIDs;

    friend bool operator==(const Pinboard &, const Pinboard &) = default;

    template <typename Fields, typename Self>
    static void fields(Fields &f, Self &board)
    {
        using namespace Qt::StringLiterals;
        f.required("id"_L1, board.id);
        f.required("name"_L1, board.name);
        f.required("color"_L1, board.color);
        f.required("symbol"_L1, board.symbol);
        f.required("itemIDs"_L1, board.itemIDs);
    }

    // Puts the id at `position` (clamped to the list), or at the end without one. An id already
    // on the board moves there, so the board lists each id at most once afterwards.
    void insert(const QUuid &itemID, std::optional<qsizetype> position = std::nullopt);

    QJsonObject toJson() const;
    static kit::json::Result<Pinboard> fromJson(const QJsonObject &object);
};

} // namespace vavi
