#include "app/panel/PanelKeyCaption.h"

#include "app/panel/ViewText.h"

namespace app {

QString PanelKeyCaption::text(const QString &caption) const
{
    return viewText(caption);
}

} // namespace app
