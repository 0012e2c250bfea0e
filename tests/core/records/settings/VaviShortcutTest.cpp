/*
 * Covers the shortcut value type: which modifiers make it valid, how it is shown as text, how the
 * modifier set behaves, and how it passes through JSON. Modifiers are plain bits, with command 1,
 * shift 2, option 4 and control 8. Further bits are kept but neither shown nor counted towards
 * validity. Construction and JSON reading accept shortcuts that isValid turns down, so validity is
 * a separate question for the caller.
 */
#include "core/records/settings/VaviShortcut.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSet>

#include <map>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

using Modifiers = VaviShortcut::Modifiers;

// Takes the modifiers as a signed 64-bit number, so that the cases can use -1 and bits beyond the
// four named ones.
VaviShortcut shortcut(quint32 keyCode, qint64 modifiers)
{
    return VaviShortcut{keyCode, Modifiers(modifiers)};
}

} // namespace

TEST(VaviShortcut, ValidNeedsCommandOptionOrControl)
{
    // Shift (2) and the unnamed bit 16 do not help, alone or together. Shift with option (2 | 4)
    // is valid because of the option.
    const struct {
        qint64 modifiers;
        bool valid;
    } cases[] = {{0, false}, {2, false}, {16, false}, {2 | 16, false}, {1, true},
                 {4, true},  {8, true},  {2 | 4, true}, {15, true}};
    for (const auto &c : cases)
        EXPECT_EQ(shortcut(9, c.modifiers).isValid(), c.valid) << c.modifiers;
}

TEST(VaviShortcut, DisplayStringOrdersModifiersThenNamesTheKey)
{
    // The symbols come in the fixed order control, option, shift, command, which is not the order
    // of the bits: 13 is 8 + 4 + 1 and shows as ⌃⌥⌘. A key without a name shows its number, up to
    // the largest 32-bit value.
    const struct {
        quint32 keyCode;
        qint64 modifiers;
        QString text;
    } cases[] = {
        {9, 13, u"⌃⌥⌘V"_s},
        {9, 9, u"⌃⌘V"_s},
        {0, 15, u"⌃⌥⇧⌘A"_s},
        {49, 2, u"⇧Space"_s},
        {96, 0, u"Key 96"_s},
        {50, 1, u"⌘Key 50"_s},
        {4294967295u, 4, u"⌥Key 4294967295"_s},
        {36, 1 | 64, u"⌘↩"_s}, // bits beyond the four members show nothing
    };
    for (const auto &c : cases)
        EXPECT_EQ(shortcut(c.keyCode, c.modifiers).displayString(), c.text) << c.keyCode << " " << c.modifiers;
    EXPECT_EQ(VaviShortcut::panelDefault.displayString(), u"⌃⌘V"_s);
    EXPECT_EQ(VaviShortcut::libraryDefault.displayString(), u"⌃⌥⌘V"_s);
}

TEST(VaviShortcut, EveryNamedKeyAndNoOther)
{
    const std::map<quint32, QString> named{
        {0, u"A"_s},   {1, u"S"_s},   {2, u"D"_s},   {3, u"F"_s},     {4, u"H"_s},   {5, u"G"_s},
        {6, u"Z"_s},   {7, u"X"_s},   {8, u"C"_s},   {9, u"V"_s},     {11, u"B"_s},  {12, u"Q"_s},
        {13, u"W"_s},  {14, u"E"_s},  {15, u"R"_s},  {16, u"Y"_s},    {17, u"T"_s},  {18, u"1"_s},
        {19, u"2"_s},  {20, u"3"_s},  {21, u"4"_s},  {22, u"6"_s},    {23, u"5"_s},  {24, u"="_s},
        {25, u"9"_s},  {26, u"7"_s},  {27, u"-"_s},  {28, u"8"_s},    {29, u"0"_s},  {30, u"]"_s},
        {31, u"O"_s},  {32, u"U"_s},  {33, u"["_s},  {34, u"I"_s},    {35, u"P"_s},  {36, u"\u21A9"_s},
        {37, u"L"_s},  {38, u"J"_s},  {39, u"'"_s},  {40, u"K"_s},    {41, u";"_s},  {42, u"\\"_s},
        {43, u","_s},  {44, u"/"_s},  {45, u"N"_s},  {46, u"M"_s},    {47, u"."_s},  {48, u"\u21E5"_s},
        {49, u"Space"_s}, {51, u"\u232B"_s}, {53, u"\u238B"_s}, {123, u"\u2190"_s}, {124, u"\u2192"_s},
        {125, u"\u2193"_s}, {126, u"\u2191"_s},
    };
    // A std::map silently drops a repeated key, so the count catches a code entered twice in the
    // table above.
    ASSERT_EQ(named.size(), 55u);
    // Runs well past 126, the highest named code, and through the gaps, so a name too many fails
    // as well. Code 10, for instance, must give "Key 10".
    for (quint32 code = 0; code < 300; ++code) {
        const auto found = named.find(code);
        const QString expected = found != named.end() ? found->second : u"Key "_s + QString::number(code);
        EXPECT_EQ(VaviShortcut::keyName(code), expected) << code;
    }
    EXPECT_EQ(VaviShortcut::keyName(42).size(), 1); // the backslash is one character
}

TEST(VaviShortcut, ModifierSetOperations)
{
    const Modifiers commandControl = Modifiers::of({Modifiers::command, Modifiers::control});
    EXPECT_EQ(commandControl, Modifiers(9));
    EXPECT_EQ(Modifiers::control | Modifiers::command, Modifiers::command | Modifiers::control);
    EXPECT_EQ(shortcut(9, (Modifiers::option | Modifiers::command).rawValue),
              shortcut(9, (Modifiers::command | Modifiers::option).rawValue));
    EXPECT_TRUE(commandControl.contains(Modifiers::control));
    // The argument is a set and has to be contained whole: command is there, shift is not.
    EXPECT_FALSE(commandControl.contains(Modifiers::command | Modifiers::shift));
    EXPECT_EQ(commandControl - Modifiers::command, Modifiers::control);
    // In bits, 1001 ^ 1100 is 0101: control is in both sets and cancels out, leaving command and
    // option. The & below keeps just that shared control.
    EXPECT_EQ(commandControl ^ Modifiers(12), Modifiers(5));
    EXPECT_EQ(commandControl & Modifiers(12), Modifiers::control);
    EXPECT_TRUE(Modifiers::command.isSubset(commandControl));
    EXPECT_TRUE(commandControl.isSuperset(Modifiers::control));
    EXPECT_TRUE(commandControl.isDisjoint(Modifiers::shift | Modifiers::option));
    Modifiers edited = commandControl;
    edited.insert(Modifiers(64));
    edited.remove(Modifiers::command);
    // 9 + 64 is 73, and taking command away leaves 72.
    EXPECT_EQ(edited.rawValue, 72); // a bit without meaning is kept as it is
    EXPECT_TRUE(Modifiers().isEmpty());
    // Equal shortcuts collapse in a hash set; ones that differ in key or modifiers do not.
    const QSet<VaviShortcut> set{shortcut(9, 5), shortcut(9, 5), shortcut(9, 4), shortcut(8, 5)};
    EXPECT_EQ(set.size(), 3);
    EXPECT_TRUE(set.contains(shortcut(9, 5)));
}

TEST(VaviShortcut, JsonReadsOnlyBothIntegerKeys)
{
    // Both keys must be present as whole numbers. keyCode has to fit an unsigned 32-bit number, so
    // 4294967295 is read while 4294967296 and -1 are not. The modifiers may be negative or carry
    // unnamed bits: 1033 is 1024 + 8 + 1 and is kept whole. 1e300 is beyond a 64-bit integer.
    // Other keys are ignored.
    const struct {
        const char *json;
        std::optional<VaviShortcut> read;
    } cases[] = {
        {R"({"keyCode":9,"modifiers":9})", shortcut(9, 9)},
        {R"({"keyCode":9,"modifiers":9,"label":"x"})", shortcut(9, 9)},
        {R"({"keyCode":4294967295,"modifiers":-1})", shortcut(4294967295u, -1)},
        {R"({"keyCode":35,"modifiers":1033})", shortcut(35, 1033)},
        {R"({"modifiers":9})", std::nullopt},
        {R"({"keyCode":9})", std::nullopt},
        {R"({"keyCode":null,"modifiers":9})", std::nullopt},
        {R"({"keyCode":4294967296,"modifiers":9})", std::nullopt},
        {R"({"keyCode":-1,"modifiers":9})", std::nullopt},
        {R"({"keyCode":9.5,"modifiers":9})", std::nullopt},
        {R"({"keyCode":"9","modifiers":9})", std::nullopt},
        {R"({"keyCode":9,"modifiers":1.5})", std::nullopt},
        {R"({"keyCode":9,"modifiers":"9"})", std::nullopt},
        {R"({"keyCode":9,"modifiers":1e300})", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto read = VaviShortcut::fromJson(QJsonDocument::fromJson(c.json).object());
        // Compares presence and value alone, as optionals on both sides.
        EXPECT_EQ(read ? std::optional(*read) : std::nullopt, c.read) << c.json;
    }
}

TEST(VaviShortcut, JsonRoundTripAndNullForNone)
{
    // The largest key code would come back negative if it passed through a signed 32-bit number.
    // The shortcut with no modifiers is not a valid one, yet it must survive, since JSON does not
    // judge validity.
    for (const VaviShortcut &original : {shortcut(4294967295u, 15), shortcut(0, 0), VaviShortcut::panelDefault}) {
        const QJsonObject json = original.toJson();
        EXPECT_EQ(json.size(), 2);
        EXPECT_EQ(VaviShortcut::fromJson(json), original);
    }
    // The settings write a missing shortcut this way, so that it differs from a key left out.
    EXPECT_TRUE(VaviShortcut::toJsonOrNull(std::nullopt).isNull());
    EXPECT_EQ(VaviShortcut::toJsonOrNull(VaviShortcut::libraryDefault), QJsonValue(VaviShortcut::libraryDefault.toJson()));
}
