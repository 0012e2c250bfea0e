#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>

namespace vavi {

// The title of a case of any of core's enumerations, from the enumeration's name table.
template <kit::TitledEnum E>
QString title(E value)
{
    return kit::enumTitle(value);
}

} // namespace vavi
