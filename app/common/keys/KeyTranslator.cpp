#include "app/common/keys/KeyTranslator.h"

#include <QKeyEvent>

#include <algorithm>
#include <array>
#include <optional>

namespace app {

namespace {

using Name = vavi::VaviKeyPress::Name;

struct NamedKey {
    int key;
    Name::Case name;
};

// Keys named by what they do. Qt gives the keypad's Enter a key of its own, and Shift+Tab
// arrives as Backtab: both stay apart from the main keys only where the router needs it.
constexpr std::array namedKeys{
    NamedKey{Qt::Key_Return, Name::Case::returnKey},
    NamedKey{Qt::Key_Enter, Name::Case::enter},
    NamedKey{Qt::Key_Tab, Name::Case::tab},
    NamedKey{Qt::Key_Backtab, Name::Case::tab},
    NamedKey{Qt::Key_Space, Name::Case::space},
    NamedKey{Qt::Key_Backspace, Name::Case::delete_},
    NamedKey{Qt::Key_Delete, Name::Case::forwardDelete},
    NamedKey{Qt::Key_Escape, Name::Case::escape},
    NamedKey{Qt::Key_Left, Name::Case::left},
    NamedKey{Qt::Key_Right, Name::Case::right},
    NamedKey{Qt::Key_Down, Name::Case::down},
    NamedKey{Qt::Key_Up, Name::Case::up},
};

struct CommandKey {
    quint32 keycode;
    char16_t character;
};

// The panel's Ctrl shortcuts by the place of their key on a PC keyboard (the X server's codes,
// which are the kernel's plus 8): the digit row and the letters and comma the panel's router and
// the library window know.
constexpr std::array commandKeys{
    CommandKey{10, u'1'}, CommandKey{11, u'2'}, CommandKey{12, u'3'}, CommandKey{13, u'4'}, CommandKey{14, u'5'},
    CommandKey{15, u'6'}, CommandKey{16, u'7'}, CommandKey{17, u'8'}, CommandKey{18, u'9'}, CommandKey{38, u'a'},
    CommandKey{54, u'c'}, CommandKey{41, u'f'}, CommandKey{43, u'h'}, CommandKey{45, u'k'}, CommandKey{58, u'm'},
    CommandKey{32, u'o'}, CommandKey{33, u'p'}, CommandKey{24, u'q'}, CommandKey{39, u's'}, CommandKey{55, u'v'},
    CommandKey{25, u'w'}, CommandKey{53, u'x'}, CommandKey{29, u'y'}, CommandKey{52, u'z'}, CommandKey{59, u','},
};

bool isPrintable(const QString &text)
{
    return !text.isEmpty() && std::ranges::none_of(text, [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The key's text without Ctrl, Alt or Super; Shift stays. Qt turns Ctrl+letter into a control
// character (or nothing), but its key still names the character the key types.
QString typedText(const KeyTranslator::Event &event)
{
    if (isPrintable(event.text))
        return event.text.toLower();
    // Qt's keys above this are function keys, not characters.
    constexpr int firstSpecialKey = 0x01000000;
    const auto code = static_cast<char32_t>(event.key);
    if (event.key > 0x20 && event.key < firstSpecialKey && QChar::isPrint(code))
        return QString::fromUcs4(&code, 1).toLower();
    return {};
}

bool isAsciiLetterDigitOrComma(const QString &text)
{
    if (text.size() != 1 || text.front().unicode() >= 0x80)
        return false;
    const QChar c = text.front();
    return c.isLetterOrNumber() || c == u',';
}

std::optional<Name::Case> namedKey(int key)
{
    const auto found = std::ranges::find(namedKeys, key, &NamedKey::key);
    if (found == namedKeys.end())
        return std::nullopt;
    return found->name;
}

} // namespace

KeyTranslator::Event KeyTranslator::eventOf(const QKeyEvent &event)
{
    return {.key = event.key(), .text = event.text(), .modifiers = event.modifiers(), .keycode = event.nativeScanCode()};
}

QString KeyTranslator::commandKeyCharacter(quint32 keycode)
{
    const auto found = std::ranges::find(commandKeys, keycode, &CommandKey::keycode);
    return found == commandKeys.end() ? QString() : QString(QChar(found->character));
}

vavi::VaviKeyPress KeyTranslator::translate(const Event &event)
{
    vavi::VaviKeyPress press{
        .name = Name(Name::Case::character),
        .command = event.modifiers.testFlag(Qt::ControlModifier),
        .shift = event.modifiers.testFlag(Qt::ShiftModifier),
        .option = event.modifiers.testFlag(Qt::AltModifier),
        .control = event.modifiers.testFlag(Qt::MetaModifier),
    };
    if (const std::optional<Name::Case> name = namedKey(event.key)) {
        press.name = Name(*name);
        return press;
    }
    QString text = typedText(event);
    if (press.command && !isAsciiLetterDigitOrComma(text)) {
        if (QString byPlace = commandKeyCharacter(event.keycode); !byPlace.isEmpty())
            text = std::move(byPlace);
    }
    press.name = Name::character(std::move(text));
    return press;
}

} // namespace app
