#pragma once

#include "kit/house/HouseScheme.h"

#include <QColor>

#include <optional>

namespace kit {

// A colour with one value for the light appearance and one for the dark. It is resolved each
// time it is drawn, so one colour serves windows of either appearance without being rebuilt.
struct HouseDynamicColor {
    QColor light;
    QColor dark;

    // The dark value only for an appearance that matched dark; light otherwise, including
    // when the appearance matched neither.
    QColor resolve(std::optional<HouseScheme> appearance) const
    {
        return appearance == HouseScheme::dark ? dark : light;
    }

    friend bool operator==(const HouseDynamicColor &, const HouseDynamicColor &) = default;
};

} // namespace kit
