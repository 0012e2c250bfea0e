#pragma once

#include "core/records/settings/VaviShortcut.h"

#include <QString>
#include <QStringList>

namespace app {

// The key caps a shortcut is drawn with: "⌃", "⌥", "⇧" and "⌘" for the modifiers it holds, in
// that order, then the key's name ("V", "Space", "Key 105"). The welcome window draws its
// shortcut with the same caps.
QStringList shortcutKeyCaps(const vavi::VaviShortcut &shortcut);

// A sentence of the recorder's checks as a Linux user reads it: the shortcut it names in the
// keys pressed here ("Super+Ctrl+V already opens the panel.").
QString shortcutSentence(const QString &sentence, const vavi::VaviShortcut &shortcut);

} // namespace app
