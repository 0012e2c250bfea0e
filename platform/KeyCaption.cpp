#include "platform/KeyCaption.h"

using namespace Qt::StringLiterals;

namespace platform {

QString keyCaption(const QString &caption)
{
    struct Modifier {
        char16_t symbol;
        const char16_t *name;
    };
    static constexpr Modifier modifiers[] = {
        {u'⌃', u"Super"}, {u'⌥', u"Alt"}, {u'⇧', u"Shift"}, {u'⌘', u"Ctrl"}};
    // Keys that are no modifier but are drawn as a symbol on the other platform's keyboard,
    // named as a Linux keyboard labels them.
    struct Key {
        char16_t symbol;
        const char16_t *name;
    };
    static constexpr Key keys[] = {{u'⌫', u"Backspace"}};

    QString out;
    out.reserve(caption.size() + 16);
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        const Modifier *match = nullptr;
        for (const Modifier &modifier : modifiers) {
            if (c.unicode() == modifier.symbol)
                match = &modifier;
        }
        // A modifier joins the key after it with "+"; a hyphen already joins ("⌘-click"), and
        // a modifier standing alone joins nothing.
        const bool joinsNext = i + 1 < caption.size() && caption.at(i + 1) != u'-'
                               && !caption.at(i + 1).isSpace();
        const Key *key = nullptr;
        for (const Key &each : keys) {
            if (c.unicode() == each.symbol)
                key = &each;
        }
        if (match)
            out += QString::fromUtf16(match->name) + (joinsNext ? u"+"_s : QString());
        else if (key)
            out += QString::fromUtf16(key->name);
        else
            out += c;
    }
    return out;
}

} // namespace platform
