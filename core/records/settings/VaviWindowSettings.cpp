/*
 * Converts the window settings to and from JSON, both ways through the one key list in `fields`.
 */
#include "core/records/settings/VaviWindowSettings.h"

#include "kit/json/TolerantReader.h"

#include <algorithm>

namespace vavi {

void VaviWindowSettings::normalise(VaviWindowSettings &window)
{
    // A stored -5 becomes 0, which switches the length check off.
    window.minimumLength = std::max<qint64>(window.minimumLength, 0);
}

QJsonObject VaviWindowSettings::toJson() const
{
    return kit::json::Codec<VaviWindowSettings>::write(*this).toObject();
}

VaviWindowSettings VaviWindowSettings::fromJson(const QJsonObject &object)
{
    VaviWindowSettings window;
    kit::TolerantReader(object).readFields(window);
    return window;
}

} // namespace vavi
