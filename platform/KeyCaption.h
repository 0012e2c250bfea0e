#pragma once

#include <QString>

namespace platform {

// Shortcut captions in core keep the reference symbols (⌃⌥⇧⌘, "⌘K"). On screen each symbol
// becomes the name of the key a Linux user presses: ⌘ Ctrl, ⌥ Alt, ⌃ Super, ⇧ Shift, and the
// delete key's ⌫ Backspace.
QString keyCaption(const QString &caption);

} // namespace platform
