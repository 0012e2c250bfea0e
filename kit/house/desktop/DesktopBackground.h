#pragma once

#include <QUrl>

#include <functional>
#include <optional>

namespace kit {

// Where the desktop keeps its background picture: the picture's address, or none when the
// desktop has none or says nothing.
class DesktopBackground {
public:
    using Handler = std::function<void(const std::optional<QUrl> &picture)>;

    virtual ~DesktopBackground() = default;

    // Asks once; the handler hears the answer once, on a later turn of the event loop, never
    // from inside `read`. A change of picture after that answer is not told.
    virtual void read(Handler handler) = 0;
};

} // namespace kit
