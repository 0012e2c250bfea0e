#pragma once

#include "core/analysis/search/VaviFilter.h"
#include "core/analysis/search/VaviTimeWord.h"
#include "core/models/panel/VaviPanelMode.h"
#include "core/records/VaviItem.h"
#include "kit/foundation/EnumNames.h"

#include <QString>

#include <optional>

namespace app {

// What the panel's search bar shows, worked out from the panel's state so the view only
// binds: at most one leading token, the field's text and prompt, and exactly one trailing
// control with its texts.
struct PanelBarLook {
    // The chip of the copy the action list acts on, the time word, or nothing.
    enum class Token { none, chip, timeWord };
    // Back from the action list, the paste-stack count, the pause menu, the application menu.
    enum class Trailing { back, stack, pause, apps };

    // What the bar is worked out from.
    struct Facts {
        vavi::VaviPanelMode mode = vavi::VaviPanelMode::browse;
        std::optional<vavi::VaviItem> actionItem;
        std::optional<vavi::VaviTimeWord> timeWord;
        QString query;
        QString actionQuery;
        vavi::VaviFilter filter = vavi::VaviFilter::all;
        qsizetype stacked = 0;
        bool paused = false;
    };

    Token token = Token::none;
    QString chipTitle;
    QString chipSymbol;
    QString timeWordText;
    QString fieldText;
    QString prompt;
    Trailing trailing = Trailing::apps;
    QString stackText;
    // The menus' labels are filled in by whoever holds the menus.
    QString pauseLabel;
    QString appLabel;
    bool appFiltered = false;

    static PanelBarLook of(const Facts &facts);

    // The token of a time word: its phrase with the first character upper-cased ("This week").
    static QString tokenText(vavi::VaviTimeWord word);
    // The prompt over an empty field.
    static QString promptFor(vavi::VaviPanelMode mode, vavi::VaviFilter filter);

    friend bool operator==(const PanelBarLook &, const PanelBarLook &) = default;
};

} // namespace app

template <>
struct kit::EnumNames<app::PanelBarLook::Token> {
    static constexpr std::array<std::string_view, 3> names{"none", "chip", "timeWord"};
};

template <>
struct kit::EnumNames<app::PanelBarLook::Trailing> {
    static constexpr std::array<std::string_view, 4> names{"back", "stack", "pause", "apps"};
};
