#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>

namespace vavi {

// One key-down in the panel window, as the key router reads it. The modifiers keep the
// reference platform's names, so stored shortcuts and the router's table read the same
// everywhere: on Linux `command` is Ctrl, `option` Alt, `control` Super and `shift` Shift.
struct VaviKeyPress {
    // Which key went down.
    class Name {
    public:
        enum class Case {
            character, // any key not named below; the payload is its text
            up,
            down,
            left,
            right,
            escape,
            returnKey,
            enter, // the keypad Enter key
            delete_, // backspace; named "delete" in the table below
            forwardDelete,
            tab,
            space,
        };

        // A named key; made with `character` here it carries the empty text.
        constexpr explicit Name(Case kind) : m_kind(kind) {}

        // Any other key, by its text without modifiers; the window passes it in lower case.
        static Name character(QString text)
        {
            Name name(Case::character);
            name.m_text = std::move(text);
            return name;
        }

        constexpr Case kind() const { return m_kind; }
        // The text of a `character`; empty for named keys.
        const QString &text() const { return m_text; }

        friend bool operator==(const Name &, const Name &) = default;

    private:
        Case m_kind;
        QString m_text;
    };

    // Made with designated initialisers: `{.name = Name(Name::Case::up), .shift = true}`.
    Name name;
    bool command = false;
    bool shift = false;
    bool option = false;
    bool control = false;

    friend bool operator==(const VaviKeyPress &, const VaviKeyPress &) = default;
};

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviKeyPress::Name::Case> {
    static constexpr std::array<std::string_view, 12> names{"character", "up",        "down",          "left",
                                                            "right",     "escape",    "returnKey",     "enter",
                                                            "delete",    "forwardDelete", "tab",       "space"};
};
