#pragma once

#include "core/models/VaviKeyPress.h"
#include "core/models/panel/VaviPanelKeyRoute.h"
#include "core/models/panel/VaviPanelMode.h"

namespace vavi {

// The panel's key table: which key press goes to the panel model, the search field or the
// window. It lives outside the window code so that it runs, and is tested, without a window.
namespace VaviPanelKeyRouter {

// What the panel window knows at the moment of the press.
struct Context {
    VaviPanelMode mode = VaviPanelMode::browse;
    bool fieldEmpty = true;    // the search text is empty
    bool composing = false;    // the search field holds uncommitted input-method text
    bool quickLookOpen = false; // the preview window is visible

    friend bool operator==(const Context &, const Context &) = default;
};

// The route of a press; every press has one. Pure: it reads nothing but its arguments.
VaviPanelKeyRoute route(const VaviKeyPress &press, const Context &context);

} // namespace VaviPanelKeyRouter

} // namespace vavi
