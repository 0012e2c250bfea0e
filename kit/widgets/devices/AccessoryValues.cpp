/*
 * Reads typed values out of loosely typed maps and scales capacities to percents. The getters
 * check the stored type before converting, because QVariant would otherwise turn a text such as
 * "45" into a number.
 */
#include "kit/widgets/devices/AccessoryValues.h"

#include <algorithm>
#include <limits>

namespace kit {

std::optional<qint64> AccessoryValues::integer(const QVariantMap &map, const QString &key)
{
    // A missing key yields an invalid variant, whose type matches no case below and so counts as
    // absent.
    const QVariant value = map.value(key);
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::UInt:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Capped first, as a value above the signed maximum would turn negative in the cast.
        return static_cast<qint64>(std::min<qulonglong>(value.toULongLong(), std::numeric_limits<qint64>::max()));
    default:
        return std::nullopt;
    }
}

std::optional<bool> AccessoryValues::boolean(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (value.metaType().id() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

std::optional<QString> AccessoryValues::text(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

int AccessoryValues::percent(qint64 current, std::optional<qint64> max)
{
    // At least 1, so a maximum of zero or less cannot divide by zero.
    const qint64 full = max ? std::max<qint64>(1, *max) : 100;
    qint64 scaled = 0;
    if (__builtin_mul_overflow(current, qint64(100), &scaled))
        scaled = current < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    // 3 of 7 gives 300 ÷ 7 = 42.
    return static_cast<int>(std::clamp<qint64>(scaled / full, 0, 100));
}

} // namespace kit
