#pragma once

namespace vavi {
class VaviEngine;
}

namespace app {

// Puts back the default panel trigger (a double tap of Ctrl), the panel's and the library's
// default shortcuts, and turns the pause shortcut off: four separate settings writes, so each
// is applied and saved on its own.
void restoreDefaultShortcuts(vavi::VaviEngine &engine);

} // namespace app
