#pragma once

#include "platform/x11/EwmhWindows.h"

#include <QByteArray>

#include <functional>

namespace platform {

// Types the paste chord of the window in front through the XTest extension, on a connection of
// its own: Ctrl+V, or a terminal's own keys (`TerminalPasteChords`). Main thread only.
class X11PasteChord {
public:
    enum class Result {
        typed,
        // The application no longer has the active window, or the keyboard focus left it.
        focusMoved,
        // No X server, or no XTest.
        unavailable,
        // The window pastes the primary selection, and the selection could not be given the
        // clipboard's content.
        selectionNotSet,
    };

    // Sets the primary selection to what the clipboard holds, every format of it; false when it
    // cannot (the clipboard holds another program's copy).
    using SelectionFromClipboard = std::function<bool()>;

    // An empty display name means $DISPLAY. Without `selectionFromClipboard` nothing is typed
    // into the windows that paste the primary selection.
    explicit X11PasteChord(QByteArray displayName = {}, SelectionFromClipboard selectionFromClipboard = {});

    // Types the paste keys of the active window (Control_L↓ v↓ v↑ Control_L↑ for most) into the
    // application with this process id, and only while its window is active and holds the
    // keyboard focus. Modifier keys the user still holds (lock keys excepted) are released first,
    // so that Shift still held from the panel's own shortcut cannot turn the chord into another
    // one; they are not pressed again. The server is grabbed from the focus check to the last
    // key, so the focus cannot move in between. For Shift+Insert the primary selection is set
    // before the grab (the toolkit's connection must reach the server to set it) and checked to
    // be held with the clipboard under it.
    Result typeInto(qint32 pid);

private:
    EwmhWindows m_windows;
    SelectionFromClipboard m_selectionFromClipboard;
};

} // namespace platform
