#pragma once

#include "app/library/list/LibraryItemMenu.h"
#include "core/records/VaviItem.h"

#include <QList>
#include <QString>

namespace app {

// One button of the detail pane's actions row: the command it runs (as the copy's menus run
// it) and its key hint, which keeps the reference caption ("⌘C"; the view shows it through
// keyCaption) and is empty for none.
struct DetailButton {
    LibraryMenuEntry entry;
    QString key;
    bool primary = false;

    friend bool operator==(const DetailButton &, const DetailButton &) = default;
};

// The commands of a copy's kind after paste and copy, with their key hints: plain paste for
// text, open for links, Quick Look and save or reveal for pictures and files (Quick Look not for
// a sensitive copy, whose content the pane hides). A link the row cannot open keeps its button,
// which then opens nothing. `browser` is the default browser's name, empty for none.
QList<DetailButton> detailOwnActions(const vavi::VaviItem &item, const QString &browser);

// The six ways the actions row can be laid out, widest first: the paste button (titled
// `pasteTitle`), "Copy" while keystrokes can be typed, and the kind's commands, dropping first
// their hints, then the second command, then the first, then Copy's hint, then Copy. The row
// shows the first that fits, else the last.
QList<QList<DetailButton>> detailActionVariants(const vavi::VaviItem &item, bool trusted, const QString &browser,
                                                const QString &pasteTitle);

} // namespace app
