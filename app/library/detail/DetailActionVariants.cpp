/*
 * Builds the candidate button rows for the detail pane from one set of buttons. The kind's own
 * commands are gathered first, then a single lambda assembles each candidate from how many of them
 * to show and which hints to keep. Paste leads every candidate and keeps its hint in all of them.
 */
#include "app/library/detail/DetailActionVariants.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

namespace {

using Command = LibraryMenuEntry::Command;

DetailButton button(Command command, QString title, QString key = {})
{
    return DetailButton{.entry = LibraryMenuEntry{.command = command, .title = std::move(title)}, .key = std::move(key)};
}

} // namespace

// Order matters here: candidates take buttons from the front, so a later command is the first to
// disappear. For an image that is saving, and Quick Look stays longer.
QList<DetailButton> detailOwnActions(const vavi::VaviItem &item, const QString &browser)
{
    const DetailButton quickLook = button(Command::quickLook, u"Quick Look"_s, u"Space"_s);
    QList<DetailButton> own;
    switch (item.kind) {
    case vavi::VaviKind::text:
    case vavi::VaviKind::richText:
        own.append(button(Command::pastePlain, u"Paste as Plain Text"_s, u"⇧↩"_s));
        break;
    case vavi::VaviKind::link: {
        DetailButton open =
            button(Command::open, u"Open in "_s + (browser.isEmpty() ? u"Browser"_s : browser), u"⌘O"_s);
        // An address that cannot be opened leaves an empty URL on the button instead of removing
        // it.
        open.entry.url = openableAddress(item).value_or(QUrl());
        own.append(open);
        break;
    }
    case vavi::VaviKind::image:
        if (!item.isSensitive)
            own.append(quickLook);
        own.append(button(Command::saveImage, u"Save as File\u2026"_s));
        break;
    case vavi::VaviKind::file:
        if (!item.isSensitive)
            own.append(quickLook);
        own.append(button(Command::reveal, u"Show in Folder"_s, u"⌘O"_s));
        break;
    case vavi::VaviKind::color:
    case vavi::VaviKind::code:
        break;
    }
    return own;
}

QList<QList<DetailButton>> detailActionVariants(const vavi::VaviItem &item, bool trusted, const QString &browser,
                                                const QString &pasteTitle)
{
    DetailButton paste = button(Command::paste, pasteTitle, u"↩"_s);
    paste.primary = true;
    const DetailButton copy = button(Command::copy, u"Copy"_s, u"⌘C"_s);
    const QList<DetailButton> own = detailOwnActions(item, browser);
    // Takes its button by value, so clearing the hint leaves the shared original intact for the
    // other candidates.
    const auto bare = [](DetailButton shown) {
        shown.key.clear();
        return shown;
    };
    enum class Hints { kept, dropped };
    const auto variant = [&](qsizetype ownShown, Hints ownHints, bool copyShown, Hints copyHint) {
        QList<DetailButton> buttons{paste};
        if (copyShown && trusted)
            buttons.append(copyHint == Hints::kept ? copy : bare(copy));
        // The bound lets a kind with fewer commands use the same calls. A link has one, so its
        // second and third candidates are equal; a colour has none, so its first four are.
        for (qsizetype i = 0; i < std::min(ownShown, own.size()); ++i)
            buttons.append(ownHints == Hints::kept ? own.at(i) : bare(own.at(i)));
        return buttons;
    };
    return {variant(2, Hints::kept, true, Hints::kept),     variant(2, Hints::dropped, true, Hints::kept),
            variant(1, Hints::dropped, true, Hints::kept),  variant(0, Hints::dropped, true, Hints::kept),
            variant(0, Hints::dropped, true, Hints::dropped), variant(0, Hints::dropped, false, Hints::dropped)};
}

} // namespace app
