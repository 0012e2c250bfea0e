#include "core/records/VaviPanelSettings.h"

#include "kit/foundation/TolerantReader.h"

using namespace Qt::StringLiterals;

namespace vavi {

QJsonObject VaviPanelSettings::toJson() const
{
    QJsonObject object = kit::json::ObjectWriter()
                             .required(u"trigger"_s, trigger)
                             .required(u"size"_s, size)
                             .required(u"position"_s, position)
                             .required(u"showsPreview"_s, showsPreview)
                             .required(u"showsAppIcons"_s, showsAppIcons)
                             .required(u"returnCopiesOnly"_s, returnCopiesOnly)
                             .required(u"stackMode"_s, stackMode)
                             .take();
    object.insert(u"fallback"_s, VaviShortcut::toJsonOrNull(fallback));
    return object;
}

VaviPanelSettings VaviPanelSettings::fromJson(const QJsonObject &object)
{
    const kit::TolerantReader in(object);
    VaviPanelSettings panel;
    in.read(u"trigger", panel.trigger);
    in.readNullable(u"fallback", panel.fallback);
    in.read(u"size", panel.size);
    in.read(u"position", panel.position);
    in.read(u"showsPreview", panel.showsPreview);
    in.read(u"showsAppIcons", panel.showsAppIcons);
    in.read(u"returnCopiesOnly", panel.returnCopiesOnly);
    in.read(u"stackMode", panel.stackMode);
    return panel;
}

} // namespace vavi
