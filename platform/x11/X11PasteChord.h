#pragma once

#include "platform/x11/EwmhWindows.h"

#include <QByteArray>

namespace platform {

// Types the Linux paste chord, Ctrl+V, through the XTest extension, on a connection of its own.
// Main thread only.
class X11PasteChord {
public:
    enum class Result {
        typed,
        // The application no longer has the active window, or the keyboard focus left it.
        focusMoved,
        // No X server, or no XTest.
        unavailable,
    };

    // An empty display name means $DISPLAY.
    explicit X11PasteChord(QByteArray displayName = {});

    // Types Control_L↓ v↓ v↑ Control_L↑ into the application with this process id, and only
    // while its window is active and holds the keyboard focus. Modifier keys the user still holds
    // (lock keys excepted) are released first, so that Shift still held from the panel's own
    // shortcut cannot turn the chord into another one; they are not pressed again. The server is
    // grabbed from the focus check to the last key, so the focus cannot move in between.
    Result typeInto(qint32 pid);

private:
    EwmhWindows m_windows;
};

} // namespace platform
