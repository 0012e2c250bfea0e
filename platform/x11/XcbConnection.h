#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>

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

    // Waits until the server has handled every request sent so far. The server serves its
    // clients in no set order, so a change another program must see first needs this.
    // Events that arrive meanwhile wait in the connection's queue, unseen by a socket notifier.
    void sync() const;

private:
    struct Close {
        void operator()(xcb_connection_t *connection) const;
    };
    int m_screenNumber = 0;
    std::unique_ptr<xcb_connection_t, Close> m_connection;
};

} // namespace platform
