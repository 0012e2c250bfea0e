/*
 * Passes captions from views through viewText, unchanged before and after.
 */
#include "app/common/controls/KeyCaption.h"

#include "app/common/ViewText.h"

namespace app {

QString KeyCaption::text(const QString &caption) const
{
    return viewText(caption);
}

} // namespace app
