#pragma once

namespace vavi {
class VaviEngine;
} // namespace vavi

namespace app {

// Whether the panel's Return pastes into the application in front, or only copies: it pastes
// unless the setting "Return copies only" is on or this program may not type the paste chord.
// Asked anew each time, since the permission can change while the panel is open.
enum class PanelReturnVerb { paste, copy };
PanelReturnVerb panelReturnVerb(const vavi::VaviEngine &engine);

} // namespace app
