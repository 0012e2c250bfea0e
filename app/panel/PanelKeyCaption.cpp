#include "app/panel/PanelKeyCaption.h"

#include "platform/KeyCaption.h"

namespace app {

QString PanelKeyCaption::text(const QString &caption) const
{
    return platform::keyCaption(caption);
}

} // namespace app
