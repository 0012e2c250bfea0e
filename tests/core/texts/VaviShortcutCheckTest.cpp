/*
 * Checks the rules that accept or refuse a keyboard shortcut for one of three slots: panel, main
 * window and pause. Each case builds settings holding the shortcuts already taken, then asks for
 * the problem with a candidate; no message means it may be used. A separate hint warns about a
 * shortcut that is allowed but widely used elsewhere. The expected messages also fix how shortcuts
 * are written out, with modifier signs before the key.
 */
#include "core/texts/VaviShortcutCheck.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

// The messages expected below show these codes as V, C, Q, ⇥ and K.
constexpr quint32 vKey = 9;
constexpr quint32 cKey = 8;
constexpr quint32 qKey = 12;
constexpr quint32 tabKey = 48;
constexpr quint32 kKey = 40;

// The modifiers are a sum of bits, as the messages show: 1 is ⌘, 2 is ⇧, 4 is ⌥ and 8 is ⌃. So 9
// reads ⌃⌘ and 13 reads ⌃⌥⌘.
VaviShortcut key(quint32 code, qint64 modifiers)
{
    return {code, VaviShortcut::Modifiers(modifiers)};
}

// Settings with the given shortcuts in the three slots; none stands for a cleared slot.
VaviSettings settingsWith(std::optional<VaviShortcut> panel, std::optional<VaviShortcut> mainWindow,
                          std::optional<VaviShortcut> pause)
{
    // All three fields are assigned, even with none, so a default shortcut in VaviSettings can't
    // slip into a case.
    VaviSettings settings;
    settings.panel.fallback = panel;
    settings.libraryShortcut = mainWindow;
    settings.window.pauseShortcut = pause;
    return settings;
}

// Gives a missing message a visible form, so a failure prints readable text on both sides.
std::string describe(const std::optional<QString> &message)
{
    return message ? message->toStdString() : std::string("(none)");
}

} // namespace

TEST(VaviShortcutCheck, SlotsReadTheirShortcutsFromTheSettings)
{
    // Three different key codes, so a slot that reads another slot's field is noticed.
    const VaviSettings settings = settingsWith(key(1, 9), key(2, 9), key(3, 9));
    EXPECT_EQ(currentShortcut(VaviShortcutSlot::panel, settings), key(1, 9));
    EXPECT_EQ(currentShortcut(VaviShortcutSlot::mainWindow, settings), key(2, 9));
    EXPECT_EQ(currentShortcut(VaviShortcutSlot::pause, settings), key(3, 9));
    // These phrases complete the conflict message, as in "⌃⌘V already opens the panel.", so they
    // must read on after "already".
    EXPECT_EQ(description(VaviShortcutSlot::panel), u"opens the panel"_s);
    EXPECT_EQ(description(VaviShortcutSlot::mainWindow), u"opens the main window"_s);
    EXPECT_EQ(description(VaviShortcutSlot::pause), u"pauses saving copies"_s);
}

TEST(VaviShortcutCheck, ProblemsInRuleOrder)
{
    const VaviShortcut controlCommandV = key(vKey, 9);
    const VaviShortcut controlOptionCommandV = key(vKey, 13);
    struct Case {
        const char *name;
        VaviShortcut candidate;
        VaviShortcutSlot slot;
        VaviSettings settings;
        std::optional<QString> expected;
    };
    // The first broken rule decides the message: a missing ⌘, ⌃ or ⌥, then a conflict with another
    // slot, then a reserved key. With ⌘V held by the panel, pause is told of the conflict, not
    // that ⌘V is reserved. A conflict needs the same key and exactly the same modifiers, so 9 does
    // not clash with 13, and a slot never conflicts with its own shortcut. Keys are reserved with
    // ⌘ alone: 1 is refused for V, 3 is not.
    const Case cases[] = {
        {"no modifier", key(vKey, 0), VaviShortcutSlot::panel, settingsWith({}, {}, {}),
         u"A shortcut needs ⌘, ⌃ or ⌥."_s},
        {"shift alone", key(vKey, 2), VaviShortcutSlot::pause, settingsWith({}, {}, {}),
         u"A shortcut needs ⌘, ⌃ or ⌥."_s},
        {"modifier rule first even for a taken shortcut", key(vKey, 2), VaviShortcutSlot::pause,
         settingsWith(key(vKey, 2), {}, {}), u"A shortcut needs ⌘, ⌃ or ⌥."_s},
        {"taken by the panel", controlCommandV, VaviShortcutSlot::mainWindow,
         settingsWith(controlCommandV, {}, {}), u"⌃⌘V already opens the panel."_s},
        {"its own slot", controlCommandV, VaviShortcutSlot::panel, settingsWith(controlCommandV, {}, {}),
         std::nullopt},
        {"taken by the main window", controlOptionCommandV, VaviShortcutSlot::pause,
         settingsWith({}, controlOptionCommandV, {}), u"⌃⌥⌘V already opens the main window."_s},
        {"panel named before main window", controlOptionCommandV, VaviShortcutSlot::pause,
         settingsWith(controlOptionCommandV, controlOptionCommandV, {}), u"⌃⌥⌘V already opens the panel."_s},
        {"taken by pause", key(kKey, 9), VaviShortcutSlot::panel, settingsWith({}, {}, key(kKey, 9)),
         u"⌃⌘K already pauses saving copies."_s},
        {"a subset of modifiers is no conflict", controlCommandV, VaviShortcutSlot::pause,
         settingsWith({}, controlOptionCommandV, {}), std::nullopt},
        {"cleared slot never conflicts", VaviShortcut::libraryDefault, VaviShortcutSlot::panel,
         settingsWith({}, {}, {}), std::nullopt},
        {"conflict before reserved key", key(vKey, 1), VaviShortcutSlot::pause, settingsWith(key(vKey, 1), {}, {}),
         u"⌘V already opens the panel."_s},
        {"command V reserved", key(vKey, 1), VaviShortcutSlot::panel, settingsWith({}, {}, {}),
         u"⌘V is every app’s own."_s},
        {"command C reserved", key(cKey, 1), VaviShortcutSlot::mainWindow, settingsWith({}, {}, {}),
         u"⌘C is every app’s own."_s},
        {"command Q reserved", key(qKey, 1), VaviShortcutSlot::pause, settingsWith({}, {}, {}),
         u"⌘Q is every app’s own."_s},
        {"command Tab reserved", key(tabKey, 1), VaviShortcutSlot::panel, settingsWith({}, {}, {}),
         u"⌘⇥ is every app’s own."_s},
        {"shift command V is not command alone", key(vKey, 3), VaviShortcutSlot::panel, settingsWith({}, {}, {}),
         std::nullopt},
        {"control command C is not command alone", key(cKey, 9), VaviShortcutSlot::panel,
         settingsWith({}, {}, {}), std::nullopt},
        {"command K is free", key(kKey, 1), VaviShortcutSlot::panel, settingsWith({}, {}, {}), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(describe(VaviShortcutCheck::problem(c.candidate, c.slot, c.settings)), describe(c.expected))
            << c.name;
}

// The hint needs V with both ⇧ and ⌘, and ⌥ may join them: 3 and 7 give it. Adding ⌃ (11),
// dropping ⇧ (1) or changing the key gives none.
TEST(VaviShortcutCheck, PasteAndMatchStyleHint)
{
    EXPECT_EQ(describe(VaviShortcutCheck::hint(key(vKey, 3))), "Many apps use ⇧⌘V for Paste and Match Style.");
    EXPECT_EQ(describe(VaviShortcutCheck::hint(key(vKey, 7))), "Many apps use ⌥⇧⌘V for Paste and Match Style.");
    EXPECT_EQ(VaviShortcutCheck::hint(key(vKey, 11)), std::nullopt);
    EXPECT_EQ(VaviShortcutCheck::hint(key(cKey, 3)), std::nullopt);
    EXPECT_EQ(VaviShortcutCheck::hint(key(vKey, 1)), std::nullopt);
}
