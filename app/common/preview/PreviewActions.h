#pragma once

#include "core/models/panel/VaviPanelEffect.h"
#include "core/records/VaviItem.h"

#include <QList>
#include <QString>

#include <optional>
#include <span>

namespace app {

// The buttons of the preview's action row and the rule that fits them into the column.
class PreviewActions {
public:
    PreviewActions() = delete;

    // One button before "Copy" and the paste button; a button is known by its title.
    struct Action {
        enum class Run { open, quickLook, saveImage, reveal, openActions };

        QString title;
        std::optional<QString> key; // the caption beside the title, as core writes keys ("⌘O")
        Run run = Run::openActions;

        friend bool operator==(const Action &, const Action &) = default;
    };

    // Links: "Open in <browser>" ⌘O. Images: "Quick Look" Space, "Save…". Files: "Quick
    // Look" Space, "Show in Folder" ⌘O. Every other kind: "Actions" ⌘K.
    static QList<Action> of(const vavi::VaviItem &item, const QString &browserName);

    // What pressing the button hands the panel window; none for "Actions", which the panel
    // model answers itself, and for a link that does not open (no text, no address, a scheme
    // copies may not open).
    static std::optional<vavi::VaviPanelEffect> effect(Action::Run run, const vavi::VaviItem &item);

    // Whether Return pastes: it is not set to copy only and the program may type into others.
    struct Pasting {
        bool returnCopiesOnly = false;
        bool trusted = false;
        std::optional<QString> targetName;
    };
    static bool canPaste(const Pasting &pasting);
    // "Paste in Kate", "Paste" without a named target, "Copy" when pasting is not possible.
    static QString pasteButtonTitle(const Pasting &pasting);

    // The variant of the row that fits: how many actions show and whether with their key
    // captions. Tried in order: all with captions, all without, then ever fewer without.
    struct Fit {
        qsizetype count = 0;
        bool captions = false;

        friend bool operator==(const Fit &, const Fit &) = default;
    };
    static constexpr double spacing = 8;
    static constexpr double minimumGap = 6;
    // `withCaptions` and `withoutCaptions` are the actions' button widths; `trailing` is the
    // width of "Copy" and the paste button with the spacing between them.
    static Fit fit(std::span<const double> withCaptions, std::span<const double> withoutCaptions, double trailing,
                   double available);
};

} // namespace app
