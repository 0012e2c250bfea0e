#pragma once

#include "kit/concurrency/ReadableWatch.h"
#include "platform/x11/XcbConnection.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>

struct _XCBKeySymbols;

namespace platform {

// One XInput 2 raw event as the watches read it: raw key and button events share one layout.
struct RawInputEvent {
    // XCB_INPUT_RAW_KEY_PRESS, XCB_INPUT_RAW_KEY_RELEASE, XCB_INPUT_RAW_BUTTON_PRESS …
    std::uint16_t type = 0;
    // The keycode or button.
    std::uint32_t detail = 0;
    // The server's clock, in milliseconds.
    std::uint32_t time = 0;
};

// A connection of its own to the X server for XInput 2 raw events on the root window, which the
// server sends for every press whichever window has the focus. It follows the keyboard map and
// stops listening to a server that went away. Main thread only.
class RawInputConnection {
public:
    using Handler = std::function<void(const RawInputEvent &)>;

    // An empty display name means $DISPLAY. `handler` hears every raw event read.
    RawInputConnection(const QByteArray &displayName, Handler handler);
    ~RawInputConnection();
    RawInputConnection(const RawInputConnection &) = delete;
    RawInputConnection &operator=(const RawInputConnection &) = delete;

    // The server answered and offers XInput 2.
    bool isAvailable() const { return m_symbols != nullptr; }
    // The connection has not failed since (a server that went away fails it).
    bool isOpen() const { return m_connection.isOpen(); }
    // Asks for the raw events in `bits` (XCB_INPUT_XI_EVENT_MASK_…; 0 for none) and waits until
    // the server has taken the change, so every press after it is seen.
    void select(std::uint32_t bits);
    // Whether the server sends raw key presses to this connection now: a check for the tests.
    bool serverSendsRawKeys() const;
    // The key's unshifted symbol on the current map; 0 for none.
    std::uint32_t keySym(std::uint32_t keycode) const;
    // Reads what the server sent. Events that came in during a wait sit in the queue where the
    // socket's watch does not see them: call this on a later turn after `select`.
    void readEvents();

private:
    struct FreeKeySymbols {
        void operator()(_XCBKeySymbols *symbols) const;
    };

    XcbConnection m_connection;
    Handler m_handler;
    std::uint32_t m_root = 0;
    std::uint8_t m_opcode = 0;
    std::unique_ptr<_XCBKeySymbols, FreeKeySymbols> m_symbols;
    std::unique_ptr<kit::ReadableWatch> m_watch;
};

} // namespace platform
