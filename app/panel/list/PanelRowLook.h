#pragma once

#include "core/records/VaviItem.h"
#include "kit/foundation/EnumNames.h"

#include <optional>

namespace app {

// What a result row draws at its trailing end and behind itself, worked out from the row's
// state so the view only binds.
struct PanelRowLook {
    // The first that applies: the copy's place in the paste stack, the copy button while the
    // pointer is over a row that offers it, the Ctrl+number hint of the first nine copies.
    enum class Trailing { stackNumber, copyButton, shortcut, none };
    // The first that applies: a stacked copy, the selection on the accent, the selection while
    // a paste stack is being built; hovering alone draws nothing.
    enum class Background { stacked, accent, control, none };
    // The title's font: the row title font, the code font, or the monospaced colour font.
    enum class TitleFont { title, code, colour };

    struct State {
        bool selected = false;
        bool stacking = false;
        std::optional<int> stackNumber;
        bool hovered = false;
        bool offersCopy = false;
        std::optional<int> number;
    };

    Trailing trailing = Trailing::none;
    Background background = Background::none;
    // Light texts on the accent fill: selected while no paste stack is being built.
    bool onAccent = false;

    static PanelRowLook of(const State &state);

    // Whether the detail line starts with the source application's glyph: only with the
    // setting on, and never for a link without an application.
    static bool showsGlyph(const vavi::VaviItem &item, bool showsAppIcons);
    static TitleFont titleFont(const vavi::VaviItem &item);

    friend bool operator==(const PanelRowLook &, const PanelRowLook &) = default;
};

} // namespace app

template <>
struct kit::EnumNames<app::PanelRowLook::Trailing> {
    static constexpr std::array<std::string_view, 4> names{"stackNumber", "copyButton", "shortcut", "none"};
};

template <>
struct kit::EnumNames<app::PanelRowLook::Background> {
    static constexpr std::array<std::string_view, 4> names{"stacked", "accent", "control", "none"};
};

template <>
struct kit::EnumNames<app::PanelRowLook::TitleFont> {
    static constexpr std::array<std::string_view, 3> names{"title", "code", "colour"};
};
