/*
 * Runs key events through KeyTranslator::translate and compares each result with the press
 * expected for it. The rows of one table go through a single parameterised test, with the event on
 * one side and the press on the other. The expected side is built by named and typed, so the
 * mapping of Qt's modifiers onto the press's flags is written down in one place. A separate test
 * begins with a real QKeyEvent and passes it through eventOf first, a step the table rows skip by
 * giving the event's fields directly.
 */
#include "app/common/keys/KeyTranslator.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

using namespace app;
using namespace Qt::StringLiterals;
using vavi::VaviKeyPress;
using Name = VaviKeyPress::Name;
using Case = Name::Case;

namespace {

struct Translation {
    const char *what;
    KeyTranslator::Event event;
    VaviKeyPress press;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as Translation. Without it a failing row would be shown as raw bytes.
void PrintTo(const Translation &row, std::ostream *out)
{
    *out << row.what;
}

constexpr auto ctrl = Qt::ControlModifier;
constexpr auto shift = Qt::ShiftModifier;

VaviKeyPress named(Case name, Qt::KeyboardModifiers held = {})
{
    // Control becomes command and Meta becomes control, so the Super+v row expects control and not
    // command. A modifier without a line here leaves no trace: keypad Enter comes in with
    // KeypadModifier and is expected as a bare enter.
    return {.name = Name(name),
            .command = held.testFlag(Qt::ControlModifier),
            .shift = held.testFlag(Qt::ShiftModifier),
            .option = held.testFlag(Qt::AltModifier),
            .control = held.testFlag(Qt::MetaModifier)};
}

VaviKeyPress typed(const QString &text, Qt::KeyboardModifiers held = {})
{
    // The character case only fills the name until the next line replaces it with one that carries
    // the text; the flags worked out from held are what is kept from this call.
    VaviKeyPress press = named(Case::character, held);
    press.name = Name::character(text);
    return press;
}

class PanelKeyTranslation : public testing::TestWithParam<Translation> {};

TEST_P(PanelKeyTranslation, GivesTheRoutersPress)
{
    // The whole press is compared, so a wrong modifier flag fails a row just as a wrong name does.
    EXPECT_EQ(KeyTranslator::translate(GetParam().event), GetParam().press);
}

// X keycodes of a PC keyboard: 11 is the 2 key, 24 the Q key (й on a Russian layout), 38 A.
INSTANTIATE_TEST_SUITE_P(
    Keys, PanelKeyTranslation,
    testing::Values(
        Translation{"Return", {Qt::Key_Return, u"\r"_s, {}, 36}, named(Case::returnKey)},
        Translation{"keypad Enter", {Qt::Key_Enter, u"\r"_s, Qt::KeypadModifier, 104}, named(Case::enter)},
        Translation{"Tab", {Qt::Key_Tab, u"\t"_s, {}, 23}, named(Case::tab)},
        Translation{"Shift+Tab", {Qt::Key_Backtab, {}, shift, 23}, named(Case::tab, shift)},
        Translation{"Backspace", {Qt::Key_Backspace, u"\b"_s, {}, 22}, named(Case::delete_)},
        Translation{"Ctrl+Backspace", {Qt::Key_Backspace, {}, ctrl, 22}, named(Case::delete_, ctrl)},
        Translation{"Delete", {Qt::Key_Delete, u"\x7f"_s, {}, 119}, named(Case::forwardDelete)},
        Translation{"Escape", {Qt::Key_Escape, u"\x1b"_s, {}, 9}, named(Case::escape)},
        Translation{"Space", {Qt::Key_Space, u" "_s, {}, 65}, named(Case::space)},
        Translation{"Shift+Down", {Qt::Key_Down, {}, shift, 116}, named(Case::down, shift)},
        Translation{"Up, Left, Right", {Qt::Key_Up, {}, Qt::AltModifier | Qt::MetaModifier, 111},
                    named(Case::up, Qt::AltModifier | Qt::MetaModifier)},
        Translation{"plain a", {Qt::Key_A, u"a"_s, {}, 38}, typed(u"a"_s)},
        Translation{"Shift+A is lower-cased", {Qt::Key_A, u"A"_s, shift, 38}, typed(u"a"_s, shift)},
        Translation{"Ctrl+A types a control character", {Qt::Key_A, u"\x01"_s, ctrl, 38}, typed(u"a"_s, ctrl)},
        Translation{"Ctrl+Shift+2 by its place", {Qt::Key_At, {}, ctrl | shift, 11}, typed(u"2"_s, ctrl | shift)},
        Translation{"Ctrl+й by its place", {0x419, u"й"_s, ctrl, 24}, typed(u"q"_s, ctrl)},
        Translation{"Ctrl+й when Qt already says Q", {Qt::Key_Q, u"й"_s, ctrl, 24}, typed(u"q"_s, ctrl)},
        Translation{"plain й", {0x419, u"й"_s, {}, 24}, typed(u"й"_s)},
        Translation{"Alt+й keeps its text", {0x419, u"й"_s, Qt::AltModifier, 24}, typed(u"й"_s, Qt::AltModifier)},
        Translation{"Ctrl+é outside the table", {0xc9, u"é"_s, ctrl, 20}, typed(u"é"_s, ctrl)},
        Translation{"Ctrl+comma", {Qt::Key_Comma, u","_s, ctrl, 59}, typed(u","_s, ctrl)},
        Translation{"Ctrl+б is comma's key", {0x411, u"б"_s, ctrl, 59}, typed(u","_s, ctrl)},
        Translation{"Ctrl+8 on an AZERTY digit row", {0x5f, u"_"_s, ctrl, 17}, typed(u"8"_s, ctrl)},
        Translation{"Super+v", {Qt::Key_V, u"v"_s, Qt::MetaModifier, 55}, typed(u"v"_s, Qt::MetaModifier)},
        Translation{"unknown key without text", {Qt::Key_F13, {}, {}, 191}, typed(QString())},
        Translation{"unknown key with Ctrl and no code", {Qt::Key_unknown, {}, ctrl, 0}, typed(QString(), ctrl)}), testenv::caseName);

TEST(KeyTranslator, ReadsQtsKeyEvent)
{
    // The 24 after the modifiers is the native scan code, the place of the Q key. The text is
    // still й, so a translation that went by the text under Ctrl would not give q.
    const QKeyEvent event(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, 24, 0x6ca, 0x4, u"й"_s);
    EXPECT_EQ(KeyTranslator::translate(KeyTranslator::eventOf(event)), typed(u"q"_s, ctrl));
}

} // namespace
