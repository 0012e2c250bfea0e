#pragma once

namespace vavi {

// Whether an attempt to open a closed history waits out the retry interval since the last one,
// or starts at once because the user asked for something that needs the history.
enum class OpenWait { respectRetry, force };

} // namespace vavi
