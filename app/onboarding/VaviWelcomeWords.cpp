/*
 * Composes the welcome steps' wording and key caps from plain values, keeping no state of its own.
 * triggerSymbol is the common base: it decides whether the text speaks of a double tap or of the
 * fallback shortcut. Sentences are first put together with the stored key symbols and converted
 * for display as a last step, by keyCaption or viewText. tryIt does the try-it step's work, and
 * tryItMap repackages its result for QML.
 */
#include "app/onboarding/VaviWelcomeWords.h"

#include "app/common/ViewText.h"
#include "app/common/keys/ShortcutKeyCaps.h"
#include "platform/KeyCaption.h"

using namespace Qt::StringLiterals;

namespace app::VaviWelcomeWords {

std::optional<QString> triggerSymbol(vavi::VaviPanelTrigger trigger)
{
    switch (trigger) {
    case vavi::VaviPanelTrigger::doubleCommand: return u"⌘"_s;
    case vavi::VaviPanelTrigger::doubleOption: return u"⌥"_s;
    case vavi::VaviPanelTrigger::doubleControl: return u"⌃"_s;
    case vavi::VaviPanelTrigger::doubleShift: return u"⇧"_s;
    case vavi::VaviPanelTrigger::off: return std::nullopt;
    }
    // Reached only by a value that matches none of the cases; it is treated like off.
    return std::nullopt;
}

TryIt tryIt(const TryItFacts &facts)
{
    TryIt out;
    // Without X Input the double tap is never seen, so a shortcut that works is offered in its
    // place; with no shortcut to offer, the double tap is all there is.
    if (facts.doubleTapAvailable || !facts.fallback)
        out.tapSymbol = triggerSymbol(facts.trigger);

    // An opened panel outranks the rest of the wording, but the key caps below are still filled
    // in.
    if (facts.panelOpened)
        out.heading = u"That’s it"_s;
    else if (out.tapSymbol)
        out.heading = u"Now double-tap "_s + *out.tapSymbol;
    else if (facts.fallback)
        out.heading = u"Now press "_s + facts.fallback->displayString();
    else
        out.heading = u"Now press the shortcut"_s;

    if (facts.panelOpened) {
        out.detail = u"The panel opened with your copy on top. Return pastes it into the app you were in."_s;
    } else {
        out.detail = facts.copied ? u"You copied the line above."_s : u"Copy the line above."_s;
        if (out.tapSymbol) {
            out.detail += u" Tap "_s + *out.tapSymbol
                          + u" twice, quickly, and the panel opens with it on top, ready to paste anywhere."_s;
        } else {
            out.detail += u" Press the shortcut and the panel opens with it on top, ready to paste anywhere."_s;
            // Here a trigger that is not off means the double tap is unavailable and a fallback
            // stands in for it, so the text says why. With the trigger off there is nothing to
            // explain.
            if (facts.trigger != vavi::VaviPanelTrigger::off)
                out.detail += u" A double tap needs the X Input extension."_s;
        }
    }
    // Converted only once the text is complete, so out.tapSymbol itself keeps the stored symbol
    // and the caps below convert their own copies.
    out.heading = platform::keyCaption(out.heading);
    out.detail = platform::keyCaption(out.detail);

    if (out.tapSymbol) {
        const QString cap = platform::keyCaption(*out.tapSymbol);
        // The same key is drawn twice to count the taps: keysDown 1 lights the first cap, 2 lights
        // both.
        out.keys = {{cap, facts.keysDown >= 1, false}, {cap, facts.keysDown >= 2, false}};
        out.keysLabel = cap + u", tapped twice"_s;
        return out;
    }
    out.keysLabel = u"The shortcut’s keys"_s;
    if (facts.fallback) {
        // Every modifier is drawn held and the key itself up: the shortcut as it is pressed.
        const QStringList caps = shortcutKeyCaps(*facts.fallback);
        // Relies on the key itself being the last cap. Three caps give down as true, true, false
        // and joined as false, true, true; a single cap is up and not joined.
        for (qsizetype i = 0; i < caps.size(); ++i)
            out.keys.append({platform::keyCaption(caps.at(i)), i < caps.size() - 1, i > 0});
    }
    return out;
}

QVariantMap tryItMap(const TryItFacts &facts)
{
    const TryIt words = tryIt(facts);
    QVariantList keys;
    for (const KeyCap &key : words.keys)
        keys.append(QVariantMap{{u"text"_s, key.text}, {u"down"_s, key.down}, {u"joined"_s, key.joined}});
    // A missing symbol reaches the view as an empty string.
    return {{u"tapSymbol"_s, words.tapSymbol.value_or(QString())},
            {u"heading"_s, words.heading},
            {u"detail"_s, words.detail},
            {u"keysLabel"_s, words.keysLabel},
            {u"keys"_s, keys}};
}

QString helloHint(vavi::VaviPanelTrigger trigger, const std::optional<vavi::VaviShortcut> &fallback)
{
    if (const std::optional<QString> symbol = triggerSymbol(trigger))
        return platform::keyCaption(*symbol + u' ' + *symbol);
    return fallback ? platform::keyCaption(fallback->displayString()) : QString();
}

QString helloText(const QString &panelHint)
{
    // The hint is joined in first, so viewText gets the whole sentence, key symbols included.
    return viewText(u"Pellmar Clipboard keeps what you copy, encrypted on this Mac. "_s + panelHint
                    + u" to bring any of it back."_s);
}

QString doneText(const QString &panelHint)
{
    return viewText(u"Copy as usual. "_s + panelHint
                    + u" whenever you need something back. Open Pellmar Clipboard from the Dock or Spotlight to see "
                      "your whole library."_s);
}

QVariantList doneTips()
{
    const auto tip = [](QStringList keys, const QString &label) {
        // The list is the lambda's own copy, and each key is converted separately so that it stays
        // a chip of its own.
        for (QString &key : keys)
            key = platform::keyCaption(key);
        return QVariantMap{{u"keys"_s, keys}, {u"label"_s, label}};
    };
    return {tip({u"⌘"_s, u"1–9"_s}, u"quick paste"_s), tip({u"⇧"_s, u"↩"_s}, u"plain text"_s),
            tip({u"⌘"_s, u"K"_s}, u"actions"_s)};
}

} // namespace app::VaviWelcomeWords
