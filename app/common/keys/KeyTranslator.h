#pragma once

#include "core/models/VaviKeyPress.h"

#include <QString>
#include <Qt>

class QKeyEvent;

namespace app {

// Turns a key-down in the panel into the `VaviKeyPress` the key router reads. Pure: it reads
// nothing but the event it is given, so the table runs and is tested without a window.
class KeyTranslator {
public:
    // What the panel keeps of a key-down.
    struct Event {
        // Qt's key (Qt::Key): it names Return apart from the keypad's Enter.
        int key = 0;
        // What Qt says the key typed; with Ctrl held it may be a control character.
        QString text;
        Qt::KeyboardModifiers modifiers;
        // The X server's hardware code of the key; 0 when the window system gives none.
        quint32 keycode = 0;
    };

    static Event eventOf(const QKeyEvent &event);

    // Named keys by Qt's key; any other key as its typed text, lower-cased. With Ctrl held and a
    // text that is not one ASCII letter, digit or comma (a layout without Latin letters), the
    // key's place on the keyboard gives the character, so Ctrl+Q works whatever the layout.
    // Ctrl is `command`, Alt `option`, Super `control`.
    static vavi::VaviKeyPress translate(const Event &event);

    // The character a Ctrl shortcut on this hardware key means, by the key's place on a PC
    // keyboard; empty for keys outside the table.
    static QString commandKeyCharacter(quint32 keycode);
};

} // namespace app
