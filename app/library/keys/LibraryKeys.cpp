#include "app/library/keys/LibraryKeys.h"

#include "core/analysis/text/OpenableLink.h"

#include <algorithm>

namespace app {

namespace {

using Effect = LibraryKeys::Effect;
using Answer = LibraryKeys::Answer;

// The four modifiers that count; the keypad flag and the like say nothing about a shortcut.
constexpr Qt::KeyboardModifiers counted = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

Answer swallowed(Effect effect = Effect::none) { return {.effect = effect, .swallow = true}; }
Answer passed() { return {}; }
Answer moved(int offset) { return {.effect = Effect::moveSelection, .swallow = true, .offset = offset}; }

// The letter or digit of a key by its place when the window system gives the place, else by
// what Qt names it.
QChar character(const KeyTranslator::Event &key)
{
    if (const QString byPlace = KeyTranslator::commandKeyCharacter(key.keycode); !byPlace.isEmpty())
        return byPlace.front();
    if (key.key >= Qt::Key_A && key.key <= Qt::Key_Z)
        return QChar(u'a' + (key.key - Qt::Key_A));
    if (key.key >= Qt::Key_0 && key.key <= Qt::Key_9)
        return QChar(u'0' + (key.key - Qt::Key_0));
    return {};
}

// A selected copy Quick Look may show: colours have no preview, sensitive copies never reach
// the disk.
bool previewable(const std::optional<vavi::VaviItem> &item)
{
    return item && item->kind != vavi::VaviKind::color && !item->isSensitive;
}

Answer onSelected(const std::optional<vavi::VaviItem> &item, Effect effect)
{
    return swallowed(item ? effect : Effect::none);
}

Answer open(const std::optional<vavi::VaviItem> &item)
{
    if (!item)
        return passed();
    if (item->kind == vavi::VaviKind::file)
        return swallowed(Effect::reveal);
    if (item->kind == vavi::VaviKind::link) {
        if (const std::optional<QUrl> url = LibraryKeys::openableLink(*item))
            return {.effect = Effect::open, .swallow = true, .url = *url};
    }
    return swallowed();
}

Answer browse(const KeyTranslator::Event &key, Qt::KeyboardModifiers modifiers, const LibraryKeys::Context &context)
{
    const bool cards = context.layout == vavi::VaviLibraryLayout::grid || context.boardSection;
    const int columns = std::max(context.gridColumns, 1);
    const std::optional<vavi::VaviItem> &item = context.selected;
    const bool none = modifiers == Qt::NoModifier;
    const bool command = modifiers == Qt::ControlModifier;

    if (none) {
        switch (key.key) {
        case Qt::Key_Left: return cards ? moved(-1) : passed();
        case Qt::Key_Right: return cards ? moved(1) : passed();
        case Qt::Key_Up: return moved(cards ? -columns : -1);
        case Qt::Key_Down: return moved(cards ? columns : 1);
        case Qt::Key_Return:
        case Qt::Key_Enter: return onSelected(item, Effect::paste);
        case Qt::Key_Space: return swallowed(previewable(item) ? Effect::toggleQuickLook : Effect::none);
        case Qt::Key_Delete: return onSelected(item, Effect::forget);
        case Qt::Key_Escape:
            if (context.quickLookVisible)
                return swallowed(Effect::closeQuickLook);
            if (!context.queryEmpty)
                return swallowed(Effect::clearQuery);
            return passed();
        default: return passed();
        }
    }
    if (modifiers == Qt::ShiftModifier && key.key == Qt::Key_Return)
        return onSelected(item, Effect::pastePlain);
    if (!command)
        return passed();
    if (key.key == Qt::Key_Backspace)
        return onSelected(item, Effect::forget);
    switch (character(key).unicode()) {
    case u'c': return onSelected(item, Effect::copy);
    case u'y': return swallowed(previewable(item) ? Effect::toggleQuickLook : Effect::none);
    case u'o': return open(item);
    case u'p': return onSelected(item, Effect::togglePin);
    case u'k': return swallowed(Effect::showActions);
    default: return passed();
    }
}

} // namespace

LibraryKeys::Answer LibraryKeys::decide(const KeyTranslator::Event &key, const Context &context)
{
    // Stage 0: only the library window's own keys, and none while a modal question is open.
    if (!context.inWindow || context.modal)
        return passed();
    const Qt::KeyboardModifiers modifiers = key.modifiers & counted;

    // Stage 1: window commands, also while a text field is being edited.
    if (modifiers == Qt::ControlModifier) {
        switch (character(key).unicode()) {
        case u'1': return swallowed(Effect::layoutList);
        case u'2': return swallowed(Effect::layoutGrid);
        case u'f': return swallowed(Effect::focusSearch);
        default: break;
        }
    }

    // Stage 2: a text field keeps its keys; Escape only takes the focus away, which commits.
    if (context.textFocus) {
        if (key.key == Qt::Key_Escape && modifiers == Qt::NoModifier)
            return swallowed(Effect::dropFocus);
        return passed();
    }

    // Stage 3: browsing.
    return browse(key, modifiers, context);
}

std::optional<QUrl> LibraryKeys::openableLink(const vavi::VaviItem &item)
{
    if (item.kind != vavi::VaviKind::link || !item.text)
        return std::nullopt;
    const QUrl url(item.text->toString().trimmed(), QUrl::StrictMode);
    return vavi::isOpenableLink(url) ? std::optional(url) : std::nullopt;
}

} // namespace app
