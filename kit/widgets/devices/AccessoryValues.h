#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace kit {

// Typed reads of the description maps that accessory sources give: a value of another type
// counts as absent, so a source cannot make a reader take a text for a number.
struct AccessoryValues {
    static std::optional<qint64> integer(const QVariantMap &map, const QString &key);
    static std::optional<bool> boolean(const QVariantMap &map, const QString &key);
    static std::optional<QString> text(const QVariantMap &map, const QString &key);

    // The percent of a capacity: current × 100 ÷ the larger of 1 and `max` (100 when absent),
    // truncated, within 0…100. The product saturates instead of overflowing, so a huge
    // current still reads as full and a hugely negative one as empty.
    static int percent(qint64 current, std::optional<qint64> max);
};

} // namespace kit
