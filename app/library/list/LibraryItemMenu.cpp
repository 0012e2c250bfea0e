/*
 * Builds the menu of one copy, describes it to a view and runs the entry that is picked. The state
 * read at opening goes through libraryItemMenu into a tree of entries; libraryMenuValues turns the
 * tree into nested maps, each with a path of indexes; libraryMenuEntryAt walks such a path back to
 * its entry, and performLibraryMenuEntry carries out the command. Paths are positions, so they
 * hold only for the list they were made from.
 */
#include "app/library/list/LibraryItemMenu.h"

#include "app/common/ViewText.h"

#include "core/analysis/text/OpenableLink.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"

using namespace Qt::StringLiterals;

namespace app {

using Command = LibraryMenuEntry::Command;

LibraryMenuEntry LibraryMenuEntry::of(Command command, QString title)
{
    return LibraryMenuEntry{.command = command, .title = std::move(title)};
}

void LibraryMenuEntry::addSeparator(QList<LibraryMenuEntry> &entries)
{
    if (!entries.isEmpty() && entries.constLast().command != Command::separator)
        entries.append(of(Command::separator));
}

namespace {

// Short names for the two static helpers. In libraryMenuValues and performLibraryMenuEntry a local
// variable or parameter called entry hides the first one.
const auto entry = LibraryMenuEntry::of;
const auto addSeparator = LibraryMenuEntry::addSeparator;

// The one entry that depends on the kind of copy: none for text, rich text, colour and code, and
// none for a link whose text is no openable address.
std::optional<LibraryMenuEntry> kindEntry(const LibraryMenuState &state)
{
    const vavi::VaviItem &item = state.item;
    switch (item.kind) {
    case vavi::VaviKind::link: {
        const std::optional<QUrl> url = openableAddress(item);
        if (!url)
            return std::nullopt;
        LibraryMenuEntry open = entry(
            Command::open, u"Open in "_s + (state.browserName.isEmpty() ? u"Browser"_s : state.browserName));
        // The parsed address is kept in the entry, so running it later opens exactly what was
        // checked here.
        open.url = *url;
        return open;
    }
    case vavi::VaviKind::file:
        return entry(Command::reveal, u"Show in Folder"_s);
    case vavi::VaviKind::image:
        return entry(Command::saveImage, u"Save as File\u2026"_s);
    case vavi::VaviKind::text:
    case vavi::VaviKind::richText:
    case vavi::VaviKind::color:
    case vavi::VaviKind::code:
        break;
    }
    return std::nullopt;
}

} // namespace

QList<LibraryMenuEntry> libraryPinEntries(const LibraryMenuState &state)
{
    LibraryMenuEntry boards = entry(Command::boards, u"Add to Pinboard"_s);
    for (const vavi::Pinboard &board : state.boards) {
        // The board's id travels with the entry, so two boards of the same name stay distinct.
        LibraryMenuEntry add = entry(Command::addToBoard, board.name);
        add.board = board.id;
        boards.entries.append(add);
    }
    // With no boards the submenu is still empty here, so no separator is added and "New Pinboard"
    // stands alone.
    addSeparator(boards.entries);
    boards.entries.append(entry(Command::newPinboard, u"New Pinboard"_s));
    return {entry(Command::togglePin, state.pinned ? u"Unpin"_s : u"Pin"_s), boards};
}

void appendLibraryForget(QList<LibraryMenuEntry> &entries)
{
    addSeparator(entries);
    LibraryMenuEntry forget = entry(Command::forget, u"Forget"_s);
    forget.destructive = true;
    entries.append(forget);
}

QList<LibraryMenuEntry> libraryItemMenu(const LibraryMenuState &state)
{
    const vavi::VaviItem &item = state.item;
    QList<LibraryMenuEntry> entries;
    entries.append(entry(Command::paste, state.pasteTitle));
    if (item.kind == vavi::VaviKind::text || item.kind == vavi::VaviKind::richText || item.kind == vavi::VaviKind::link)
        entries.append(entry(Command::pastePlain, u"Paste as Plain Text"_s));
    entries.append(entry(Command::copy, u"Copy"_s));
    addSeparator(entries);

    entries.append(libraryPinEntries(state));
    if (state.shownBoard) {
        LibraryMenuEntry remove = entry(Command::removeFromBoard, u"Remove from \u201C"_s + state.shownBoard->name + u"\u201D"_s);
        remove.board = state.shownBoard->id;
        entries.append(remove);
    }
    // Everything between this separator and "Forget" is conditional. For a colour that cannot be
    // shared nothing is added, and appendLibraryForget then finds this separator at the end and
    // adds no second one.
    addSeparator(entries);

    if (item.kind != vavi::VaviKind::color && !item.isSensitive)
        entries.append(entry(Command::quickLook, u"Quick Look"_s));
    if (std::optional<LibraryMenuEntry> kind = kindEntry(state))
        entries.append(*kind);
    if (state.canShare)
        entries.append(entry(Command::share, u"Share\u2026"_s));
    appendLibraryForget(entries);
    return entries;
}

std::optional<QUrl> openableAddress(const vavi::VaviItem &item)
{
    if (!item.text)
        return std::nullopt;
    // The text is trimmed first, so a link copied with a trailing line break still parses; strict
    // mode rejects a malformed address instead of repairing it.
    const QUrl url(item.text->toString().trimmed(), QUrl::StrictMode);
    if (!url.isValid() || !vavi::isOpenableLink(url))
        return std::nullopt;
    return url;
}

QString pasteButtonTitle(bool trusted, const std::optional<vavi::VaviTargetApp> &target)
{
    if (!trusted)
        return u"Copy to Paste"_s;
    if (target && target->name)
        return u"Paste in "_s + *target->name;
    return u"Paste"_s;
}

void addToNewPinboard(vavi::VaviLibraryViewModel &model, const QList<QUuid> &ids)
{
    const vavi::VaviLibrarySection shown = model.section();
    const vavi::Pinboard board = model.pinboards().newPinboard(u"New Pinboard"_s);
    model.pinboards().addToPinboard(ids, board.id, std::nullopt);
    model.setSection(shown);
}

// A nested entry's path is its parent's path, a dot and its own index: the second entry of the
// fifth one is "4.1". Separators are counted as well, which keeps each number equal to the index
// in the list itself.
QVariantList libraryMenuValues(const QList<LibraryMenuEntry> &entries, const QString &prefix)
{
    QVariantList values;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const LibraryMenuEntry &entry = entries.at(i);
        const QString path = prefix + QString::number(i);
        // The program's own titles read as on Linux; a title that carries a pinboard's name
        // holds the person's own words, shown as written.
        const bool named = entry.command == Command::addToBoard || entry.command == Command::removeFromBoard;
        values.append(QVariantMap{
            {u"title"_s, named ? entry.title : viewText(entry.title)},
            {u"separator"_s, entry.command == Command::separator},
            {u"enabled"_s, entry.command != Command::heading},
            {u"destructive"_s, entry.destructive},
            {u"entries"_s, libraryMenuValues(entry.entries, path + u'.')},
            {u"path"_s, path},
        });
    }
    return values;
}

// Each step picks an entry and then descends into that entry's own list. For "4.1", 4 picks from
// the top list and 1 from the submenu found there. A step that is no number or is out of range
// gives null, and so does an empty path. The pointer leads into the caller's list, so it is valid
// only while that list is neither changed nor destroyed.
const LibraryMenuEntry *libraryMenuEntryAt(const QList<LibraryMenuEntry> &entries, QStringView path)
{
    const QList<LibraryMenuEntry> *level = &entries;
    const LibraryMenuEntry *chosen = nullptr;
    for (const QStringView step : path.split(u'.')) {
        bool number = false;
        const qsizetype at = step.toLongLong(&number);
        if (!level || !number || at < 0 || at >= level->size())
            return nullptr;
        chosen = &level->at(at);
        level = &chosen->entries;
    }
    return chosen;
}

void performLibraryMenuEntry(const LibraryMenuEntry &entry, const vavi::VaviItem &item,
                             vavi::VaviLibraryViewModel &model, const LibraryActions::Closures &actions)
{
    // An action may be left unset; its entry then does nothing.
    const auto call = [](const auto &function, const auto &argument) {
        if (function)
            function(argument);
    };
    switch (entry.command) {
    case Command::separator:
    case Command::boards:
    case Command::heading:
        return;
    case Command::transform:
        model.edits().apply(entry.transform, item);
        return;
    case Command::paste:
        model.paste(item, std::nullopt, {});
        return;
    case Command::pastePlain:
        model.paste(item, vavi::VaviPayload::Form::plainText, {});
        return;
    case Command::copy:
        model.copy(item, vavi::VaviPayload::Form::asCopied);
        return;
    case Command::togglePin:
        model.togglePin(item);
        return;
    case Command::addToBoard:
        model.pinboards().addToPinboard({item.id}, entry.board, std::nullopt);
        return;
    case Command::newPinboard:
        addToNewPinboard(model, {item.id});
        return;
    case Command::removeFromBoard:
        // The copy may have been forgotten while the menu was open.
        if (const std::optional<vavi::VaviItem> current = model.engine().item(item.id))
            model.engine().boards().removeFrom(*current, entry.board);
        return;
    case Command::quickLook:
        call(actions.quickLook, item);
        return;
    case Command::open:
        call(actions.open, entry.url);
        return;
    case Command::reveal:
        call(actions.reveal, item.fileURLs());
        return;
    case Command::saveImage:
        call(actions.saveImage, item);
        return;
    case Command::share:
        call(actions.share, item);
        return;
    case Command::forget:
        model.deleteItem(item);
        return;
    }
}

} // namespace app
