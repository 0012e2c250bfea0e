#pragma once

#include "core/records/settings/VaviShortcut.h"

#include <QtGlobal>

#include <initializer_list>

namespace vavi {

// Recognises a quick double tap of one modifier key alone. It is fed the modifiers held after
// each change with the event's time, and every key or mouse press in between; it keeps no timer
// and asks nothing of the system, so it is the same on every desktop and runs in tests on
// made-up times.
struct VaviModifierTap {
    // Modifier keys held at one moment, as bits.
    struct Held {
        qint64 rawValue = 0;

        static const Held command;
        static const Held shift;
        static const Held option;
        static const Held control;
        static const Held function;

        constexpr Held() = default;
        constexpr explicit Held(qint64 raw) : rawValue(raw) {}
        constexpr Held(std::initializer_list<Held> members)
        {
            for (const Held member : members)
                rawValue |= member.rawValue;
        }

        constexpr bool isEmpty() const { return rawValue == 0; }
        constexpr bool contains(Held members) const { return (rawValue & members.rawValue) == members.rawValue; }
        constexpr bool isSubset(Held of) const { return (rawValue & ~of.rawValue) == 0; }
        constexpr void insert(Held members) { rawValue |= members.rawValue; }
        constexpr void remove(Held members) { rawValue &= ~members.rawValue; }
        constexpr Held unite(Held with) const { return Held(rawValue | with.rawValue); }
        constexpr Held intersect(Held with) const { return Held(rawValue & with.rawValue); }
        constexpr Held subtract(Held members) const { return Held(rawValue & ~members.rawValue); }

        friend constexpr bool operator==(Held, Held) = default;
    };

    Held modifier;
    double maxPress = 0; // seconds a press may last
    double maxGap = 0;   // seconds between the first release and the second press

    // Only the four shortcut bits of `watched` are taken; the detector starts idle.
    VaviModifierTap(VaviShortcut::Modifiers watched, double longestPress, double longestGap);

    // The modifiers held after a change, at `time` seconds. True exactly when this change
    // completes a double tap.
    bool flagsChanged(Held held, double time);
    // Typing or clicking between the taps means the user was doing something else.
    void keyDown(double time);
    void mouseDown(double time);
    void reset();

    friend bool operator==(const VaviModifierTap &, const VaviModifierTap &) = default;

private:
    enum class Phase { firstDown, firstUp, secondDown, idle };
    // Where a tap in progress stands, and when it got there; the time means nothing when idle.
    struct State {
        Phase phase = Phase::idle;
        double time = 0;
        friend bool operator==(const State &, const State &) = default;
    };

    State state;
};

inline constexpr VaviModifierTap::Held VaviModifierTap::Held::command{1};
inline constexpr VaviModifierTap::Held VaviModifierTap::Held::shift{2};
inline constexpr VaviModifierTap::Held VaviModifierTap::Held::option{4};
inline constexpr VaviModifierTap::Held VaviModifierTap::Held::control{8};
inline constexpr VaviModifierTap::Held VaviModifierTap::Held::function{16};

} // namespace vavi
