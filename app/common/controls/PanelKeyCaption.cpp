/*
 * Hands each caption to viewText and returns its result as is.
 */
#include "app/common/controls/PanelKeyCaption.h"

#include "app/common/ViewText.h"

namespace app {

QString PanelKeyCaption::text(const QString &caption) const
{
    return viewText(caption);
}

} // namespace app
