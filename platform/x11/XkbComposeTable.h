#pragma once

namespace platform {

// Qt's own input context on X11 (the one used when no input method is configured) reads the
// locale's compose table, the dead keys and Multi_key sequences, at the first key press of the
// process. Its parse took 2.4–6.6 ms of the first keystroke in the panel's search field, a third
// of that key's time. `load` makes it read the table at a moment the caller chooses.
class XkbComposeTable {
public:
    // Reads the table when the input context is Qt's compose one and the focused object takes
    // text; does nothing otherwise, or when it was read already. The context is handed a press
    // of Shift, which a compose sequence ignores, so one under way goes on as it was, and no
    // key reaches any view. Main thread only.
    static void load();
};

} // namespace platform
