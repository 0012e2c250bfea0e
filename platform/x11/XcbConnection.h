#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace platform {

// One connection to the X server, closed with its owner. A display that cannot be reached gives
// a connection that `isOpen` says is not; every caller treats that as "the system cannot say".
class XcbConnection {
public:
    // An empty display name means $DISPLAY.
    explicit XcbConnection(const QByteArray &displayName = {});

    bool isOpen() const;
    xcb_connection_t *get() const { return m_connection.get(); }
    // The screen the display name chose.
    int screenNumber() const { return m_screenNumber; }
    // That screen's root window; 0 without a display.
    std::uint32_t rootWindow() const;
    // The atom named `name`, made when missing; 0 (None) without a display.
    std::uint32_t atom(const char *name) const;
    // The X Input extension's major opcode, once the server has agreed to version 2.2; none
    // without the extension or version 2. Announcing 2.2 makes the server send raw events even
    // while another client grabs the keyboard (a menu, a hot key), which 2.0 clients do not get.
    std::optional<std::uint8_t> rawInputOpcode() const;

    // Waits until the server has handled every request sent so far. The server serves its
    // clients in no set order, so a change another program must see first needs this.
    // Events that arrive meanwhile wait in the connection's queue, unseen by a watch of its socket.
    void sync() const;

private:
    struct Close {
        void operator()(xcb_connection_t *connection) const;
    };
    int m_screenNumber = 0;
    std::unique_ptr<xcb_connection_t, Close> m_connection;
};

} // namespace platform
