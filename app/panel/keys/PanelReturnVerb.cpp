/*
 * Derives the Return action from the engine's setting first, then its paster, keeping nothing
 * between calls.
 */
#include "app/panel/keys/PanelReturnVerb.h"

#include "core/capture/engine/VaviEngine.h"
#include "core/capture/VaviPaster.h"

namespace app {

PanelReturnVerb panelReturnVerb(const vavi::VaviEngine &engine)
{
    if (engine.settings().panel.returnCopiesOnly)
        return PanelReturnVerb::copy;
    const vavi::VaviPaster *paster = engine.paster();
    // An engine without a paster yields copy.
    return paster && paster->isTrusted() ? PanelReturnVerb::paste : PanelReturnVerb::copy;
}

} // namespace app
