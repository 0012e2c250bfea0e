#include "app/common/keys/ShortcutKeyCaps.h"

#include "platform/KeyCaption.h"

using namespace Qt::StringLiterals;

namespace app {

QStringList shortcutKeyCaps(const vavi::VaviShortcut &shortcut)
{
    using Modifiers = vavi::VaviShortcut::Modifiers;
    struct Cap {
        Modifiers modifier;
        const char16_t *symbol;
    };
    static constexpr Cap order[] = {
        {Modifiers::control, u"⌃"}, {Modifiers::option, u"⌥"}, {Modifiers::shift, u"⇧"}, {Modifiers::command, u"⌘"}};
    QStringList caps;
    for (const Cap &cap : order) {
        if (shortcut.modifiers.contains(cap.modifier))
            caps.append(QString::fromUtf16(cap.symbol));
    }
    // The display text writes the same symbols in the same order before the key's name.
    caps.append(shortcut.displayString().mid(caps.size()));
    return caps;
}

QString shortcutSentence(const QString &sentence, const vavi::VaviShortcut &shortcut)
{
    // Read whole, the list of modifiers would join each symbol to the comma after it.
    if (sentence == u"A shortcut needs ⌘, ⌃ or ⌥."_s)
        return u"A shortcut needs Ctrl, Super or Alt."_s;
    const QString named = shortcut.displayString();
    QString out = sentence;
    return out.replace(named, platform::keyCaption(named));
}

} // namespace app
