#include "core/records/settings/VaviPanelSettings.h"

#include "kit/json/TolerantReader.h"

namespace vavi {

QJsonObject VaviPanelSettings::toJson() const
{
    return kit::json::Codec<VaviPanelSettings>::write(*this).toObject();
}

VaviPanelSettings VaviPanelSettings::fromJson(const QJsonObject &object)
{
    VaviPanelSettings panel;
    kit::TolerantReader(object).readFields(panel);
    return panel;
}

} // namespace vavi
