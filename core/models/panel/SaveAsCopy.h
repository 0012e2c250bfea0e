#pragma once

namespace vavi {

// Whether a transform's result is kept as a new copy instead of pasted.
enum class PanelSaveAsCopy { no, yes };

} // namespace vavi
