#pragma once

#include "kit/json/Json.h"

#include <QHashFunctions>
#include <QString>

#include <initializer_list>
#include <optional>

namespace vavi {

// A keyboard shortcut as the settings store it: one key by its macOS virtual key code and
// the modifier keys held with it. Stored files keep these codes on every platform; mapping
// them to the keys of the running system is the hot-key layer's business.
struct VaviShortcut {
    // A set of modifier flags kept in one raw integer. Bits other than the four members are
    // kept as they are and mean nothing.
    struct Modifiers {
        qint64 rawValue = 0;

        static const Modifiers command;
        static const Modifiers shift;
        static const Modifiers option;
        static const Modifiers control;

        constexpr Modifiers() = default;
        constexpr explicit Modifiers(qint64 raw) : rawValue(raw) {}
        static constexpr Modifiers of(std::initializer_list<Modifiers> members)
        {
            Modifiers set;
            for (const Modifiers member : members)
                set.insert(member);
            return set;
        }

        constexpr bool isEmpty() const { return rawValue == 0; }
        constexpr bool contains(Modifiers members) const { return (rawValue & members.rawValue) == members.rawValue; }
        constexpr bool isSubset(Modifiers of) const { return (rawValue & ~of.rawValue) == 0; }
        constexpr bool isSuperset(Modifiers of) const { return of.isSubset(*this); }
        constexpr bool isDisjoint(Modifiers with) const { return (rawValue & with.rawValue) == 0; }
        constexpr void insert(Modifiers members) { rawValue |= members.rawValue; }
        constexpr void remove(Modifiers members) { rawValue &= ~members.rawValue; }

        friend constexpr Modifiers operator|(Modifiers a, Modifiers b) { return Modifiers(a.rawValue | b.rawValue); }
        friend constexpr Modifiers operator&(Modifiers a, Modifiers b) { return Modifiers(a.rawValue & b.rawValue); }
        friend constexpr Modifiers operator^(Modifiers a, Modifiers b) { return Modifiers(a.rawValue ^ b.rawValue); }
        friend constexpr Modifiers operator-(Modifiers a, Modifiers b) { return Modifiers(a.rawValue & ~b.rawValue); }
        friend constexpr bool operator==(Modifiers, Modifiers) = default;
    };

    quint32 keyCode = 0;
    Modifiers modifiers;

    static const VaviShortcut panelDefault;   // ⌃⌘V
    static const VaviShortcut libraryDefault; // ⌃⌥⌘V

    // A global shortcut needs command, option or control; shift alone would steal typing.
    constexpr bool isValid() const;

    // The modifier symbols in the order ⌃⌥⇧⌘, then the key's name.
    QString displayString() const;
    // The name of a key, or "Key " and the code for keys without one.
    static QString keyName(quint32 keyCode);

    friend bool operator==(const VaviShortcut &, const VaviShortcut &) = default;

    QJsonObject toJson() const;
    // Needs both keys as integers, the key code within 32 unsigned bits; other keys are ignored.
    static kit::json::Result<VaviShortcut> fromJson(const QJsonObject &object);
    // The JSON of an optional shortcut, where "none" is written as null.
    static QJsonValue toJsonOrNull(const std::optional<VaviShortcut> &shortcut);
};

inline constexpr VaviShortcut::Modifiers VaviShortcut::Modifiers::command{1};
inline constexpr VaviShortcut::Modifiers VaviShortcut::Modifiers::shift{2};
inline constexpr VaviShortcut::Modifiers VaviShortcut::Modifiers::option{4};
inline constexpr VaviShortcut::Modifiers VaviShortcut::Modifiers::control{8};

inline constexpr VaviShortcut VaviShortcut::panelDefault{9, VaviShortcut::Modifiers(9)};
inline constexpr VaviShortcut VaviShortcut::libraryDefault{9, VaviShortcut::Modifiers(13)};

constexpr bool VaviShortcut::isValid() const
{
    return !modifiers.isDisjoint(Modifiers::command | Modifiers::option | Modifiers::control);
}

inline size_t qHash(const VaviShortcut &shortcut, size_t seed = 0)
{
    return qHashMulti(seed, shortcut.keyCode, shortcut.modifiers.rawValue);
}

} // namespace vavi
