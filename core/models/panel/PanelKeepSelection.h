#pragma once

namespace vavi {

// Whether a refresh of the panel's copies or actions keeps the selected one while it is still
// listed, or selects the first.
enum class PanelKeepSelection { no, yes };

} // namespace vavi
