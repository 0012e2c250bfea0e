#include "platform/x11/keys/TerminalPasteChords.h"

#include <array>
#include <string_view>

namespace platform {

namespace {

struct Terminal {
    std::string_view windowClass;
    PasteKeys keys;
};

// The one table. A terminal appears under each name its windows carry in either half of
// WM_CLASS, so a terminal started under another instance name is still known by its class.
// Those without a Ctrl+Shift+V of their own by default paste the primary selection on
// Shift+Insert.
constexpr std::array terminals{
    // VTE terminals.
    Terminal{"gnome-terminal", PasteKeys::controlShiftV},
    Terminal{"gnome-terminal-server", PasteKeys::controlShiftV},
    Terminal{"org.gnome.Terminal", PasteKeys::controlShiftV},
    Terminal{"kgx", PasteKeys::controlShiftV},
    Terminal{"org.gnome.Console", PasteKeys::controlShiftV},
    Terminal{"org.gnome.Ptyxis", PasteKeys::controlShiftV},
    Terminal{"tilix", PasteKeys::controlShiftV},
    Terminal{"com.gexperts.Tilix", PasteKeys::controlShiftV},
    Terminal{"terminator", PasteKeys::controlShiftV},
    Terminal{"xfce4-terminal", PasteKeys::controlShiftV},
    Terminal{"mate-terminal", PasteKeys::controlShiftV},
    Terminal{"guake", PasteKeys::controlShiftV},
    Terminal{"tilda", PasteKeys::controlShiftV},
    Terminal{"sakura", PasteKeys::controlShiftV},
    Terminal{"lxterminal", PasteKeys::controlShiftV},
    Terminal{"roxterm", PasteKeys::controlShiftV},
    Terminal{"deepin-terminal", PasteKeys::controlShiftV},
    Terminal{"com.raggesilver.BlackBox", PasteKeys::controlShiftV},
    // Terminals of their own making that bind Ctrl+Shift+V too.
    Terminal{"konsole", PasteKeys::controlShiftV},
    Terminal{"yakuake", PasteKeys::controlShiftV},
    Terminal{"qterminal", PasteKeys::controlShiftV},
    Terminal{"kitty", PasteKeys::controlShiftV},
    Terminal{"alacritty", PasteKeys::controlShiftV},
    Terminal{"org.wezfurlong.wezterm", PasteKeys::controlShiftV},
    Terminal{"foot", PasteKeys::controlShiftV},
    Terminal{"footclient", PasteKeys::controlShiftV},
    Terminal{"terminology", PasteKeys::controlShiftV},
    Terminal{"com.mitchellh.ghostty", PasteKeys::controlShiftV},
    // The X terminals of old, which paste only the primary selection.
    Terminal{"xterm", PasteKeys::shiftInsert},
    Terminal{"uxterm", PasteKeys::shiftInsert},
    Terminal{"urxvt", PasteKeys::shiftInsert},
    Terminal{"rxvt-unicode", PasteKeys::shiftInsert},
    Terminal{"rxvt", PasteKeys::shiftInsert},
    Terminal{"st", PasteKeys::shiftInsert},
    Terminal{"st-256color", PasteKeys::shiftInsert},
    Terminal{"aterm", PasteKeys::shiftInsert},
    Terminal{"eterm", PasteKeys::shiftInsert},
};

bool names(const std::optional<QString> &half, std::string_view windowClass)
{
    return half && half->compare(QLatin1StringView(windowClass.data(), qsizetype(windowClass.size())),
                                 Qt::CaseInsensitive) == 0;
}

} // namespace

PasteKeys TerminalPasteChords::keysFor(const std::optional<QString> &instanceName, const std::optional<QString> &className)
{
    for (const Terminal &terminal : terminals) {
        if (names(instanceName, terminal.windowClass) || names(className, terminal.windowClass))
            return terminal.keys;
    }
    return PasteKeys::controlV;
}

} // namespace platform
