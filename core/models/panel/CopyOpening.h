#pragma once

#include "core/models/panel/VaviPanelEffect.h"
#include "core/records/VaviItem.h"

namespace vavi {

// What Open does for a copy in the panel, from the list and from its action list alike: its
// files revealed, its web or mail address opened, else nothing.
VaviPanelEffect openCopyLink(const VaviItem &item);
// Whether the preview window may show a copy: a colour has nothing more to show, and a
// concealed copy is never shown whole.
bool canQuickLookCopy(const VaviItem &item);

} // namespace vavi
