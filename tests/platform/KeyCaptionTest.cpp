/*
 * Checks that the modifier signs in a key caption become Linux key names, with a plus sign before
 * a following key but none before a hyphen or a space.
 */
#include "platform/KeyCaption.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(KeyCaption, ShowsLinuxModifierNames)
{
    // Order of signs is kept: ⌃⌥⇧⌘V becomes Super, Alt, Shift, Ctrl, V. Text without modifiers
    // passes unchanged.
    const std::pair<QString, QString> cases[] = {
        {u"⌘K"_s, u"Ctrl+K"_s},
        {u"⌃⌥⇧⌘V"_s, u"Super+Alt+Shift+Ctrl+V"_s},
        {u"One per ⌘V"_s, u"One per Ctrl+V"_s},
        {u"Space"_s, u"Space"_s},
        {u"⇧↩"_s, u"Shift+↩"_s},
        {u"⌘1–9"_s, u"Ctrl+1–9"_s},
        {u"⌘-click"_s, u"Ctrl-click"_s},
        {u"⌥-drag or ⌘ alone"_s, u"Alt-drag or Ctrl alone"_s},
        {u"⌘"_s, u"Ctrl"_s},
        // The delete key is no modifier: a modifier before it joins it, and it joins nothing.
        {u"⌘⌫"_s, u"Ctrl+Backspace"_s},
        {u"⌫"_s, u"Backspace"_s},
        {u"Forget This Copy (⌘⌫)"_s, u"Forget This Copy (Ctrl+Backspace)"_s},
        {u""_s, u""_s},
    };
    for (const auto &[reference, linux] : cases)
        EXPECT_EQ(platform::keyCaption(reference), linux) << reference.toStdString();
}
