#pragma once

#include "platform/x11/X11WindowFacts.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

namespace platform {

// One window property as the X server answered it: its type atom, its format (8, 16 or 32
// bits a value) and its bytes. What another client wrote there may be of any type, format and
// length; the server only checks that the length fits the format.
struct X11Property {
    std::uint32_t type = 0;
    std::uint8_t format = 0;
    QByteArray value;
};

// The properties that describe a top-level window, each absent when the request failed.
struct X11WindowProperties {
    std::optional<X11Property> pid;         // _NET_WM_PID
    std::optional<X11Property> machine;     // WM_CLIENT_MACHINE
    std::optional<X11Property> windowClass; // WM_CLASS
    std::optional<X11Property> gtkID;       // _GTK_APPLICATION_ID
    std::optional<X11Property> kdeFile;     // _KDE_NET_WM_DESKTOP_FILE
    std::optional<X11Property> type;        // _NET_WM_WINDOW_TYPE
    std::optional<X11Property> state;       // _NET_WM_STATE
};

// The atoms the reading compares against, as the server interned them.
struct X11WindowAtoms {
    std::uint32_t utf8String = 0;
    std::uint32_t typeNormal = 0;
    std::uint32_t typeDesktop = 0;
    std::uint32_t stateHidden = 0;
    std::uint32_t stateSkipTaskbar = 0;
};

// What the properties tell of `window`: a property of the wrong type, format or size reads as
// absent. `host` is this computer's name: a window whose WM_CLIENT_MACHINE names another
// computer has no process id here.
X11WindowFacts windowFacts(std::uint32_t window, const X11WindowProperties &properties, const X11WindowAtoms &atoms,
                           const QByteArray &host);

// The 32-bit values of a property of this type; empty when it is absent or of another shape.
QList<std::uint32_t> propertyValues32(const std::optional<X11Property> &property, std::uint32_t type);

} // namespace platform
