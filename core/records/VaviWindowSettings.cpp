#include "core/records/VaviWindowSettings.h"

#include "kit/foundation/TolerantReader.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vavi {

QJsonObject VaviWindowSettings::toJson() const
{
    return kit::json::ObjectWriter()
        .required(u"appearance"_s, appearance)
        .required(u"soundOnCopy"_s, soundOnCopy)
        .required(u"hapticOnCopy"_s, hapticOnCopy)
        .required(u"sort"_s, sort)
        .required(u"layout"_s, layout)
        .required(u"recognisesDetails"_s, recognisesDetails)
        .required(u"stripsTrackingOnCopy"_s, stripsTrackingOnCopy)
        .required(u"keepsImages"_s, keepsImages)
        .required(u"ignoresSpacesOnly"_s, ignoresSpacesOnly)
        .required(u"minimumLength"_s, minimumLength)
        .optional(u"pauseShortcut"_s, pauseShortcut)
        .required(u"clearKeepsPins"_s, clearKeepsPins)
        .take();
}

VaviWindowSettings VaviWindowSettings::fromJson(const QJsonObject &object)
{
    const kit::TolerantReader in(object);
    VaviWindowSettings window;
    in.read(u"appearance", window.appearance);
    in.read(u"soundOnCopy", window.soundOnCopy);
    in.read(u"hapticOnCopy", window.hapticOnCopy);
    in.read(u"sort", window.sort);
    in.read(u"layout", window.layout);
    in.read(u"recognisesDetails", window.recognisesDetails);
    in.read(u"stripsTrackingOnCopy", window.stripsTrackingOnCopy);
    in.read(u"keepsImages", window.keepsImages);
    in.read(u"ignoresSpacesOnly", window.ignoresSpacesOnly);
    if (in.read(u"minimumLength", window.minimumLength))
        window.minimumLength = std::max<qint64>(window.minimumLength, 0);
    in.read(u"pauseShortcut", window.pauseShortcut);
    in.read(u"clearKeepsPins", window.clearKeepsPins);
    return window;
}

} // namespace vavi
