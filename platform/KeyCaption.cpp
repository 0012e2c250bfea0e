#include "platform/KeyCaption.h"

namespace platform {

QString keyCaption(const QString &caption)
{
    struct Modifier {
        char16_t symbol;
        const char16_t *name;
    };
    static constexpr Modifier modifiers[] = {
        {u'⌃', u"Super"}, {u'⌥', u"Alt"}, {u'⇧', u"Shift"}, {u'⌘', u"Ctrl"}};

    QString out;
    out.reserve(caption.size() + 16);
    for (const QChar c : caption) {
        const Modifier *match = nullptr;
        for (const Modifier &modifier : modifiers) {
            if (c.unicode() == modifier.symbol)
                match = &modifier;
        }
        if (match)
            out += QString::fromUtf16(match->name) + u'+';
        else
            out += c;
    }
    return out;
}

} // namespace platform
