#pragma once

#include "app/library/state/LibraryActions.h"
#include "core/analysis/transforms/VaviTransform.h"
#include "core/capture/VaviTargetApp.h"
#include "core/records/Pinboard.h"
#include "core/records/VaviItem.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QVariantList>

#include <optional>

namespace vavi {
class VaviLibraryViewModel;
}

namespace app {

// What the context menu of one copy is built from, read when it opens: the copy as it stood,
// whether it is pinned, the boards, the board shown, and the few facts of the rest of the
// application its titles and entries depend on.
struct LibraryMenuState {
    vavi::VaviItem item;
    bool pinned = false;
    QList<vavi::Pinboard> boards;
    // While the library shows a pinboard.
    std::optional<vavi::Pinboard> shownBoard;
    // pasteButtonTitle's answer.
    QString pasteTitle;
    // The default browser's name; empty when the desktop names none.
    QString browserName;
    bool canShare = false;
};

// One entry of the menu. A separator has only its command; the board submenu holds its entries.
struct LibraryMenuEntry {
    enum class Command {
        separator,
        paste,
        pastePlain,
        copy,
        togglePin,
        boards, // the "Add to Pinboard" submenu
        addToBoard,
        newPinboard,
        removeFromBoard,
        quickLook,
        open,
        reveal,
        saveImage,
        share,
        forget,
        heading,   // a title that runs nothing, shown disabled
        transform, // applies `transform` to the copy's text
    };

    Command command = Command::separator;
    QString title;
    QUuid board;
    QUrl url;
    bool destructive = false;
    vavi::VaviTransform transform = vavi::VaviTransform::uppercase;
    QList<LibraryMenuEntry> entries;

    friend bool operator==(const LibraryMenuEntry &, const LibraryMenuEntry &) = default;

    static LibraryMenuEntry of(Command command, QString title = {});
    // Appends a separator, unless the list is empty or already ends in one: two separators never
    // follow each other.
    static void addSeparator(QList<LibraryMenuEntry> &entries);
};

// "Pin" or "Unpin" and the "Add to Pinboard" submenu (the boards, a separator when there are
// any, "New Pinboard"), as the copy's menus share them.
QList<LibraryMenuEntry> libraryPinEntries(const LibraryMenuState &state);
// Ends a copy's menu as both menus do: a separator, then "Forget", drawn as destructive.
void appendLibraryForget(QList<LibraryMenuEntry> &entries);

// The entries of a copy's context menu, top to bottom; a pure function of `state`. Two
// separators never follow each other, as happens when sharing is not available for a colour.
QList<LibraryMenuEntry> libraryItemMenu(const LibraryMenuState &state);

// The address a link copy opens: its text as a web or mail address, else none.
std::optional<QUrl> openableAddress(const vavi::VaviItem &item);

// The title of the library's paste command: "Copy to Paste" while keystrokes cannot be typed,
// else "Paste in " and the target's name, else "Paste".
QString pasteButtonTitle(bool trusted, const std::optional<vavi::VaviTargetApp> &target);

// Makes a board "New Pinboard", adds the copies to its end and shows again the section that was
// shown, since making a board shows it. The list's menu and the detail pane's menus share it.
void addToNewPinboard(vavi::VaviLibraryViewModel &model, const QList<QUuid> &ids);

// The entries as a menu view reads them: a list of {title, separator, enabled, destructive,
// entries, path}, where `path` names the entry for `libraryMenuEntryAt`.
QVariantList libraryMenuValues(const QList<LibraryMenuEntry> &entries, const QString &prefix = {});
// The entry a path of `libraryMenuValues` names ("3", "4.1"); null for none.
const LibraryMenuEntry *libraryMenuEntryAt(const QList<LibraryMenuEntry> &entries, QStringView path);

// Carries out `entry` for `item` (the copy as it stood when the menu was built). "Remove from"
// reads the copy again and does nothing when the engine no longer holds it.
void performLibraryMenuEntry(const LibraryMenuEntry &entry, const vavi::VaviItem &item,
                             vavi::VaviLibraryViewModel &model, const LibraryActions::Closures &actions);

} // namespace app
