#include "core/models/VaviActionCategory.h"

namespace vavi {

std::optional<VaviActionCategory> actionCategory(QStringView raw)
{
    return kit::enumFromName<VaviActionCategory>(raw);
}

} // namespace vavi
