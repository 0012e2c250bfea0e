/*
 * Decides from a copy's kind, text and flags what opening it does and whether it may be previewed;
 * the caller carries out the effect.
 */
#include "core/models/panel/CopyOpening.h"

#include "core/analysis/text/OpenableLink.h"

namespace vavi {

VaviPanelEffect openCopyLink(const VaviItem &item)
{
    if (item.kind == VaviKind::file)
        return VaviPanelEffect::reveal(item.fileURLs());
    if (item.kind != VaviKind::link || !item.text)
        return VaviPanelEffect::none();
    // Strict parsing makes malformed text invalid, and text without a scheme, such as notes/today,
    // is relative; neither opens.
    const QUrl url(item.text->toString().trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return VaviPanelEffect::none();
    // A file link is shown in the file manager rather than run.
    if (url.isLocalFile())
        return VaviPanelEffect::reveal({url});
    return isOpenableLink(url) ? VaviPanelEffect::open(url) : VaviPanelEffect::none();
}

bool canQuickLookCopy(const VaviItem &item)
{
    return item.kind != VaviKind::color && !item.isSensitive;
}

} // namespace vavi
