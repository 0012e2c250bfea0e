#include "core/models/VaviActionCategory.h"

namespace vavi {

QString title(VaviActionCategory category)
{
    const auto index = static_cast<std::size_t>(category);
    const auto &titles = kit::EnumNames<VaviActionCategory>::titles;
    if (index >= titles.size())
        return {};
    return QString::fromUtf8(titles[index].data(), static_cast<qsizetype>(titles[index].size()));
}

std::optional<VaviActionCategory> actionCategory(QStringView raw)
{
    return kit::enumFromName<VaviActionCategory>(raw);
}

} // namespace vavi
