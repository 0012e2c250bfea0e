#pragma once

#include "platform/x11/X11WindowFacts.h"
#include "platform/x11/XcbConnection.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace platform {

// The window manager's view of the desktop through the EWMH root properties, on a connection of
// its own so that nothing here waits behind the toolkit's traffic. A connection that is missing
// or has died is opened again on the next call; without an X server every reading is empty and
// every request false. Main thread only.
class EwmhWindows {
public:
    // An empty display name means $DISPLAY.
    explicit EwmhWindows(QByteArray displayName = {});
    ~EwmhWindows();
    EwmhWindows(const EwmhWindows &) = delete;
    EwmhWindows &operator=(const EwmhWindows &) = delete;

    // The connection, opened when needed; null when the server cannot be reached.
    xcb_connection_t *connection();

    // _NET_ACTIVE_WINDOW; none when no window is active or no window manager says.
    std::optional<std::uint32_t> activeWindow();
    // _NET_CLIENT_LIST_STACKING: the managed windows, bottom first.
    QList<std::uint32_t> stackingBottomUp();
    // The facts of each window, in the order given.
    QList<X11WindowFacts> facts(const QList<std::uint32_t> &windows);
    // Whether the keyboard focus is on `window` or inside it.
    bool focusIsWithin(std::uint32_t window);
    // Asks the window manager to activate `window`, as a pager would: a pager's request is not
    // held back by focus-stealing prevention, and the user asked for this switch.
    bool requestActivation(std::uint32_t window);

private:
    struct State;
    State *open();

    QByteArray m_displayName;
    std::unique_ptr<State> m_state;
};

} // namespace platform
