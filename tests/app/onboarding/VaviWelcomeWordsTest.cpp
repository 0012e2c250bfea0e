/*
 * Checks the sentences and key caps that app::VaviWelcomeWords builds for the welcome steps. Both
 * tests walk a table whose rows pair inputs with the complete text expected, so a change of
 * wording has to be made here too. The functions are called on the class with no object and the
 * rows share no state, so a row can be added or moved freely. Triggers have two spellings, a
 * symbol such as ⌘ and the name of the key pressed here such as Ctrl, and the rows check that each
 * lands in its own place.
 */
#include "app/onboarding/VaviWelcomeWords.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vavi::VaviPanelTrigger;
using vavi::VaviShortcut;
using Facts = app::VaviWelcomeWords::TryItFacts;
using Cap = app::VaviWelcomeWords::KeyCap;

namespace {

// GoogleTest prints a std::string as readable text when a comparison fails, so strings are
// converted before they are compared.
std::string shown(const QString &text)
{
    return text.toStdString();
}

// The key names follow the trigger and not its own name: doubleOption gives Alt, doubleCommand
// gives Ctrl, doubleControl gives Super and doubleShift stays Shift.
TEST(VaviWelcomeWordsTest, TryItFollowsTriggerDoubleTapFallbackCopyAndPanel)
{
    const std::optional<VaviShortcut> none;
    const std::optional<VaviShortcut> fallback = VaviShortcut::panelDefault;
    const QString tail = u" twice, quickly, and the panel opens with it on top, ready to paste anywhere."_s;
    const QString press = u" Press the shortcut and the panel opens with it on top, ready to paste anywhere."_s;
    const QString xinput = u" A double tap needs the X Input extension."_s;
    // The first flag of a cap draws it held down. The second is set on the caps that follow
    // another in a combination, and on neither cap of a double tap.
    const QList<Cap> superCtrlV{{u"Super"_s, true, false}, {u"Ctrl"_s, true, true}, {u"V"_s, false, true}};
    const struct {
        // In order: trigger, fallback shortcut, whether X Input is there, whether the line was
        // copied, whether the panel opened, and how many presses are lit. With doubleCommand and
        // one press, the first Ctrl cap is down and the second is up.
        Facts facts;
        // Empty when the step shows a combination or no keys, even if a double tap is the chosen
        // trigger.
        std::optional<QString> tapSymbol;
        QString heading;
        QString detail;
        QList<Cap> keys;
    } cases[] = {
        {{VaviPanelTrigger::doubleOption, fallback, true, false, false, 0}, u"⌥"_s, u"Now double-tap Alt"_s,
         u"Copy the line above. Tap Alt"_s + tail, {{u"Alt"_s, false, false}, {u"Alt"_s, false, false}}},
        // Presses light the caps one after the other.
        {{VaviPanelTrigger::doubleCommand, none, true, false, false, 1}, u"⌘"_s, u"Now double-tap Ctrl"_s,
         u"Copy the line above. Tap Ctrl"_s + tail, {{u"Ctrl"_s, true, false}, {u"Ctrl"_s, false, false}}},
        {{VaviPanelTrigger::doubleShift, none, true, true, false, 2}, u"⇧"_s, u"Now double-tap Shift"_s,
         u"You copied the line above. Tap Shift"_s + tail, {{u"Shift"_s, true, false}, {u"Shift"_s, true, false}}},
        // Without X Input the fallback is offered, every modifier held and the key up.
        {{VaviPanelTrigger::doubleCommand, fallback, false, false, false, 2}, std::nullopt,
         u"Now press Super+Ctrl+V"_s, u"Copy the line above."_s + press + xinput, superCtrlV},
        // ... unless there is none: then the double tap is all there is.
        {{VaviPanelTrigger::doubleControl, none, false, false, false, 0}, u"⌃"_s, u"Now double-tap Super"_s,
         u"Copy the line above. Tap Super"_s + tail, {{u"Super"_s, false, false}, {u"Super"_s, false, false}}},
        {{VaviPanelTrigger::off, fallback, true, true, false, 0}, std::nullopt, u"Now press Super+Ctrl+V"_s,
         u"You copied the line above."_s + press, superCtrlV},
        {{VaviPanelTrigger::off, none, true, false, false, 0}, std::nullopt, u"Now press the shortcut"_s,
         u"Copy the line above."_s + press, {}},
        // Once the panel opened only its sentence remains, copied or not.
        {{VaviPanelTrigger::doubleCommand, none, true, true, true, 2}, u"⌘"_s, u"That’s it"_s,
         u"The panel opened with your copy on top. Return pastes it into the app you were in."_s,
         {{u"Ctrl"_s, true, false}, {u"Ctrl"_s, true, false}}},
        {{VaviPanelTrigger::doubleCommand, fallback, false, false, true, 0}, std::nullopt, u"That’s it"_s,
         u"The panel opened with your copy on top. Return pastes it into the app you were in."_s, superCtrlV},
    };
    for (const auto &c : cases) {
        const app::VaviWelcomeWords::TryIt words = app::VaviWelcomeWords::tryIt(c.facts);
        // Names the failing row by its expected text, since all rows run through the same checks.
        SCOPED_TRACE(shown(c.heading + u" / "_s + c.detail));
        EXPECT_EQ(words.tapSymbol, c.tapSymbol);
        EXPECT_EQ(shown(words.heading), shown(c.heading));
        EXPECT_EQ(shown(words.detail), shown(c.detail));
        EXPECT_EQ(words.keys, c.keys);
        // The first cap is read just for rows with a tap symbol, and those have two caps; the row
        // with an empty key list takes the other branch.
        EXPECT_EQ(shown(words.keysLabel), shown(c.tapSymbol ? c.keys.first().text + u", tapped twice"_s
                                                            : u"The shortcut’s keys"_s));
    }
}

TEST(VaviWelcomeWordsTest, GreetingAndLastStepNameTheKeysPressedHere)
{
    const struct {
        VaviPanelTrigger trigger;
        std::optional<VaviShortcut> fallback;
        // The hint arrives written in symbols, and helloText and doneText must respell it: "Press
        // ⌃⌘V" becomes "Press Super+Ctrl+V". A hint without symbols passes through unchanged.
        QString panelHint;
        // A double tap wins over the fallback and names its key twice. With the trigger off the
        // fallback is spelled out, and without either the hint is empty.
        QString hint;
        QString phrase;
    } cases[] = {
        {VaviPanelTrigger::doubleOption, VaviShortcut::panelDefault, u"Double-tap ⌥"_s, u"Alt Alt"_s,
         u"Double-tap Alt"_s},
        {VaviPanelTrigger::doubleCommand, std::nullopt, u"Double-tap ⌘"_s, u"Ctrl Ctrl"_s, u"Double-tap Ctrl"_s},
        {VaviPanelTrigger::off, VaviShortcut::panelDefault, u"Press ⌃⌘V"_s, u"Super+Ctrl+V"_s,
         u"Press Super+Ctrl+V"_s},
        {VaviPanelTrigger::off, std::nullopt, u"Open Pellmar Clipboard"_s, QString(), u"Open Pellmar Clipboard"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shown(app::VaviWelcomeWords::helloHint(c.trigger, c.fallback)), shown(c.hint));
        EXPECT_EQ(shown(app::VaviWelcomeWords::helloText(c.panelHint)),
                  shown(u"Pellmar Clipboard keeps what you copy, encrypted on this computer. "_s + c.phrase
                        + u" to bring any of it back."_s));
        EXPECT_EQ(shown(app::VaviWelcomeWords::doneText(c.panelHint)),
                  shown(u"Copy as usual. "_s + c.phrase
                        + u" whenever you need something back. Open Pellmar Clipboard from the application menu "
                          "to see your whole library."_s));
    }
    // Flattens each tip to its keys and label, so one comparison covers their text, number and
    // order.
    QStringList tips;
    for (const QVariant &tip : app::VaviWelcomeWords::doneTips()) {
        const QVariantMap map = tip.toMap();
        tips << map.value(u"keys"_s).toStringList().join(u' ') + u" "_s + map.value(u"label"_s).toString();
    }
    EXPECT_EQ(tips, (QStringList{u"Ctrl 1–9 quick paste"_s, u"Shift ↩ plain text"_s, u"Ctrl K actions"_s}));
}

} // namespace
