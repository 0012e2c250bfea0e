/*
 * Decides which transforms are worth offering for a copy and lays out its Actions menu. The two
 * steps are separate: the menu takes the offered list as an argument and runs no transform itself,
 * so the cost of trying them lies in the first function alone.
 */
#include "app/library/detail/DetailActionsMenu.h"

#include "core/records/VaviTitle.h"

using namespace Qt::StringLiterals;

namespace app {

namespace {

using Command = LibraryMenuEntry::Command;

} // namespace

QList<vavi::VaviTransform> offeredTransforms(const vavi::VaviItem &item, const QLocale &locale)
{
    if (item.isSensitive)
        return {};
    // A copy without text also gets the whole available list, since there is nothing to try. A
    // text of exactly 200,000 units is still tried.
    const QList<vavi::VaviTransform> available = vavi::availableTransforms(item);
    // Too long a text is not tried: every transform is offered.
    if (!item.text || item.text->utf16Size() > triedTransformsUpTo)
        return available;
    const QString text = item.text->toString();
    QList<vavi::VaviTransform> offered;
    for (const vavi::VaviTransform transform : available) {
        // A transform is left out both when it yields no result and when its result equals the
        // text, as choosing it would change nothing.
        const std::optional<QString> result = vavi::apply(transform, text, locale);
        if (result && *result != text)
            offered.append(transform);
    }
    return offered;
}

QList<LibraryMenuEntry> detailActionsMenu(const LibraryMenuState &state, const QList<vavi::VaviTransform> &offered)
{
    const auto entry = LibraryMenuEntry::of;
    const auto addSeparator = LibraryMenuEntry::addSeparator;
    const vavi::VaviItem &item = state.item;
    QList<LibraryMenuEntry> entries{entry(Command::paste, state.pasteTitle)};
    if (item.kind == vavi::VaviKind::text || item.kind == vavi::VaviKind::richText || item.kind == vavi::VaviKind::link)
        entries.append(entry(Command::pastePlain, u"Paste as Plain Text"_s));
    entries.append(entry(Command::copy, u"Copy"_s));
    if (item.kind == vavi::VaviKind::file)
        entries.append(entry(Command::reveal, u"Show in Folder"_s));
    if (item.kind == vavi::VaviKind::link) {
        // A link without an openable address gets no entry here, whereas the row of buttons keeps
        // its button with an empty URL.
        if (const std::optional<QUrl> url = openableAddress(item)) {
            LibraryMenuEntry open = entry(
                Command::open, u"Open in "_s + (state.browserName.isEmpty() ? u"Browser"_s : state.browserName));
            open.url = *url;
            entries.append(open);
        }
    }
    // The separator and heading are added together with the transforms, so an empty list leaves no
    // bare heading behind.
    if (!offered.isEmpty()) {
        addSeparator(entries);
        entries.append(entry(Command::heading, u"Transform the Text"_s));
        for (const vavi::VaviTransform transform : offered) {
            LibraryMenuEntry apply = entry(Command::transform, vavi::title(transform));
            apply.transform = transform;
            entries.append(apply);
        }
    }
    addSeparator(entries);
    entries.append(libraryPinEntries(state));
    addSeparator(entries);
    // Sensitivity removes just the preview: a sensitive image can still be saved through the next
    // entry.
    if (item.kind != vavi::VaviKind::color && !item.isSensitive)
        entries.append(entry(Command::quickLook, u"Quick Look"_s));
    if (item.kind == vavi::VaviKind::image)
        entries.append(entry(Command::saveImage, u"Save as File\u2026"_s));
    // Sharing is offered only where the desktop has a way to share.
    if (state.canShare)
        entries.append(entry(Command::share, u"Share\u2026"_s));
    appendLibraryForget(entries);
    return entries;
}

} // namespace app
