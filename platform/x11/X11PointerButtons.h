#pragma once

#include <QPoint>

namespace platform {

class XcbConnection;

// The pointer as the X server sees it: whether a button is held down anywhere on the screen
// (the menu-bar icon's click rules ask this while the panel loses the focus), and where the
// pointer is. Without a display: no button down, the point (0, 0).
class X11PointerButtons {
public:
    // `connection` must outlive this object.
    explicit X11PointerButtons(const XcbConnection &connection);

    bool buttonsDown() const;
    QPoint position() const;

private:
    const XcbConnection &m_connection;
};

} // namespace platform
