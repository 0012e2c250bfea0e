#pragma once

#include "app/common/keys/KeyTranslator.h"
#include "core/records/VaviItem.h"
#include "core/records/settings/VaviSettingsChoices.h"

#include <QUrl>

#include <optional>

namespace app {

// What a key-down in the library window means, decided in one place before any view sees the
// key: window commands first, then a text field's own keys, then browsing. Pure: it reads only
// the key and the facts it is given, so the whole table runs without a window. Ctrl plays the
// reference platform's command key; letters and digits are matched by their place on the
// keyboard, so the shortcuts sit on the same keys whatever the layout.
class LibraryKeys {
public:
    enum class Effect {
        none,
        layoutList,
        layoutGrid,
        focusSearch,
        dropFocus,
        moveSelection,
        paste,
        pastePlain,
        copy,
        toggleQuickLook,
        reveal,
        open,
        togglePin,
        forget,
        showActions,
        closeQuickLook,
        clearQuery,
    };

    // The window as the key finds it.
    struct Context {
        // The key arrived in the library window, not in the panel or another window.
        bool inWindow = true;
        // A modal question (the save dialog) is open over the window.
        bool modal = false;
        // A text field or text editor of the window has the keyboard focus.
        bool textFocus = false;
        vavi::VaviLibraryLayout layout = vavi::VaviLibraryLayout::list;
        // The sidebar shows a pinboard, whose page always lays its copies out as cards.
        bool boardSection = false;
        // The columns the card page laid out last.
        int gridColumns = 5;
        bool quickLookVisible = false;
        bool queryEmpty = true;
        std::optional<vavi::VaviItem> selected;
    };

    struct Answer {
        Effect effect = Effect::none;
        // Whether the key goes no further (no view, no menu shortcut sees it).
        bool swallow = false;
        // The selection's move for `moveSelection`.
        int offset = 0;
        // The address `open` opens.
        QUrl url;

        friend bool operator==(const Answer &, const Answer &) = default;
    };

    static Answer decide(const KeyTranslator::Event &key, const Context &context);

    // The address a link copy opens: only web and mail addresses are handed to the desktop.
    static std::optional<QUrl> openableLink(const vavi::VaviItem &item);
};

} // namespace app
