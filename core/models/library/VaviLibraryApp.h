#pragma once

#include "core/capture/VaviSourceApp.h"

namespace vavi {

// One source application in the library's sidebar: the engine's own record of it, whose
// identifier, name and count the sidebar shows as they are.
using VaviLibraryApp = VaviSourceApp;

} // namespace vavi
