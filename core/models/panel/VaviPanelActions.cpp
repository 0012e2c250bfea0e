/*
 * Builds the action rows for one copy, narrows them by tab and typed words, and works out what a
 * transform or colour row produces. The rows are appended in a fixed order, and narrowing keeps
 * that order. Transforms are tried while listing only on texts up to a size limit, so a listed row
 * can still yield nothing when carried out. No state is kept between calls: a result is computed
 * anew from the kind and the copy, never taken from a row's example.
 */
#include "core/models/panel/VaviPanelActions.h"

#include "core/analysis/colour/ColorParser.h"
#include "core/analysis/search/VaviSearch.h"
#include "kit/foundation/Graphemes.h"

#include <algorithm>
#include <string_view>

using namespace Qt::StringLiterals;

namespace vavi::VaviPanelActions {

namespace {

using Case = VaviPanelAction::Kind::Case;
using Kind = VaviPanelAction::Kind;

// Keeps a nullptr of the style table as no value rather than an empty text, so a row without a
// symbol or glyph has that field unset.
std::optional<QString> text(const char *utf8)
{
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(utf8);
}

// How one transform is presented in the list. Rows without a title of their own take the
// transform's title, so the panel and the library name a transform alike.
struct Style {
    VaviTransform transform;
    const char *title; // nullptr: the transform's own title
    const char *section;
    // Each entry of the table sets either a symbol or a glyph and leaves the other null.
    const char *symbol;
    const char *glyph;
    // Set for the case changes, whose effect two words are enough to show.
    bool showsExample;
};

// The display order of the transform rows. The colour conversions are not here: colours get
// their own rows, one per notation.
constexpr Style styles[] = {
    {VaviTransform::titleCase, nullptr, "Change case", nullptr, "Aa", true},
    {VaviTransform::uppercase, "UPPERCASE", "Change case", nullptr, "AA", true},
    {VaviTransform::lowercase, nullptr, "Change case", nullptr, "aa", true},
    {VaviTransform::sentenceCase, nullptr, "Change case", nullptr, "A.", true},
    {VaviTransform::trimSpaces, nullptr, "Clean up", "arrow.right.and.line.vertical.and.arrow.left", nullptr, false},
    {VaviTransform::removeLineBreaks, "Remove Line Breaks", "Clean up", "return", nullptr, false},
    {VaviTransform::straightenQuotes, "Straighten Quotes", "Clean up", nullptr, "\u201C\u0022", false},
    {VaviTransform::markdownToPlain, "Markdown to Plain Text", "Clean up", nullptr, "#", false},
    {VaviTransform::sortLines, nullptr, "Lines", "arrow.up.arrow.down", nullptr, false},
    {VaviTransform::removeDuplicateLines, "Remove Duplicate Lines", "Lines", "text.badge.minus", nullptr, false},
    {VaviTransform::stripTracking, "Strip Tracking", "Link", "checkmark.shield", nullptr, false},
    {VaviTransform::urlEncode, "URL Encode", "Encode and format", nullptr, "%", false},
    {VaviTransform::urlDecode, "URL Decode", "Encode and format", nullptr, "%", false},
    {VaviTransform::base64Encode, nullptr, "Encode and format", nullptr, "64", false},
    {VaviTransform::base64Decode, "Base64 Decode", "Encode and format", nullptr, "64", false},
    {VaviTransform::jsonFormat, nullptr, "Encode and format", nullptr, "{}", false},
    {VaviTransform::jsonMinify, nullptr, "Encode and format", nullptr, "{}", false},
};

// The glyph of each colour notation, in the notations' declaration order.
constexpr std::string_view colourGlyphs[] = {"#", "rgb", "hsl", "ok"};
// The glyphs are looked up by the notation's number, so a notation added without one must stop the
// build rather than read past the end. Only the count is checked here; the order has to be kept by
// hand.
static_assert(std::size(colourGlyphs) == kit::enumCount<VaviColorFormat>());

// The example sample: the first two words of the display title.
QString sample(const VaviItem &item)
{
    // Empty parts are skipped so that repeated spaces do not count as words: "one  two three"
    // gives "one two". A title that is empty or all spaces gives an empty sample, and the rows
    // then go without an example.
    const QStringList words = item.title().split(u' ', Qt::SkipEmptyParts);
    return words.mid(0, 2).join(u' ');
}

// Fills the fields the rows have in common. Glyph, example and the destructive mark keep their
// defaults, and callers that need them set them on the returned row.
VaviPanelAction row(Kind kind, QString title, QString section, VaviActionCategory category,
                    std::optional<QString> symbol, std::optional<QString> shortcut)
{
    return VaviPanelAction{.kind = std::move(kind),
                           .title = std::move(title),
                           .section = std::move(section),
                           .category = category,
                           .symbol = std::move(symbol),
                           .shortcut = std::move(shortcut)};
}

void appendTransforms(QList<VaviPanelAction> &out, const VaviItem &item, const QString &itemText)
{
    const QList<VaviTransform> applicable = availableTransforms(item);
    // Beyond the limit every applicable transform is listed untried; carrying one out is then
    // the caller's work, off this path.
    const bool tries = itemText.size() <= tryLimit;
    const QString example = sample(item);
    for (const Style &style : styles) {
        if (!applicable.contains(style.transform))
            continue;
        if (tries) {
            // A transform that fails or gives back the same text gets no row: a text already in
            // capitals is not offered UPPERCASE.
            const std::optional<QString> changed = apply(style.transform, itemText);
            if (!changed || *changed == itemText)
                continue;
        }
        VaviPanelAction action = row(Kind::transform(style.transform),
                                     style.title ? QString::fromUtf8(style.title) : title(style.transform),
                                     QString::fromUtf8(style.section), VaviActionCategory::transform,
                                     text(style.symbol), std::nullopt);
        action.glyph = text(style.glyph);
        // The example transforms the sample, not the whole text, so it is made beyond the limit
        // too. For a title "hello big world" the UPPERCASE row shows "HELLO BIG". If the transform
        // fails on the sample, the row simply has no example.
        if (style.showsExample && !example.isEmpty())
            action.example = apply(style.transform, example);
        out.append(std::move(action));
    }
}

void appendColours(QList<VaviPanelAction> &out, const QString &itemText)
{
    // A text that does not parse as a colour adds no rows, even though the copy's kind says
    // colour.
    const std::optional<ColorParser::RGBA> colour = ColorParser::parse(itemText);
    if (!colour)
        return;
    const std::optional<VaviColorFormat> written = detectColorFormat(itemText);
    for (const VaviColorFormat format : kit::allCases<VaviColorFormat>()) {
        // The notation the text is already written in is left out. When none was detected, the
        // empty optional equals no format and every notation is offered.
        if (format == written)
            continue;
        VaviPanelAction action = row(Kind::colour(format), u"Convert to "_s + title(format), u"Colour"_s,
                                     VaviActionCategory::transform, std::nullopt, std::nullopt);
        const std::string_view glyph = colourGlyphs[static_cast<std::size_t>(format)];
        action.glyph = QString::fromLatin1(glyph.data(), static_cast<qsizetype>(glyph.size()));
        action.example = colorString(format, *colour);
        out.append(std::move(action));
    }
}

// Whether a plain paste could differ from the ordinary one. The switch has no default, so a
// compiler that warns about unhandled enumerators points here when a kind is added.
bool offersPlainPaste(const VaviItem &item)
{
    switch (item.kind) {
    case VaviKind::text:
    case VaviKind::richText:
    case VaviKind::link:
    case VaviKind::file: return true;
    // Code is plain already unless it came with styled text.
    case VaviKind::code: return item.rtf.has_value();
    case VaviKind::image:
    case VaviKind::color: return false;
    }
    return false;
}

// Words of a text: maximal runs of characters that are not white space of any kind.
QList<QStringView> words(QStringView text)
{
    // The views point into the given text, which must outlive them.
    QList<QStringView> out;
    // Where the current word began, or -1 between words. In " a  bc" it goes to 1, back to -1 at
    // the next space, then to 4.
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSpace()) {
            if (start >= 0)
                out.append(text.sliced(start, i - start));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    // A word that runs to the end of the text has no white space after it to close it.
    if (start >= 0)
        out.append(text.sliced(start));
    return out;
}

} // namespace

QList<VaviPanelAction> list(const VaviItem &item, PinState pinState, const QList<Pinboard> &pinboards,
                            const std::optional<QString> &targetName, ReturnAction returnAction)
{
    // When Return only copies, the first row is titled Copy and the target's name is ignored. Its
    // kind stays paste, so its identifier and key hint do not change, and the separate copy row is
    // left out, which would otherwise repeat the title.
    const bool copiesOnly = returnAction == ReturnAction::copyOnly;
    QList<VaviPanelAction> out;

    QString pasteTitle = u"Paste"_s;
    if (copiesOnly)
        pasteTitle = u"Copy"_s;
    else if (targetName)
        pasteTitle = u"Paste in "_s + *targetName;
    out.append(row(Kind(Case::paste), pasteTitle, u"Paste"_s, VaviActionCategory::paste, u"doc.on.clipboard"_s,
                   u"↩"_s));
    if (offersPlainPaste(item))
        out.append(row(Kind(Case::pastePlain), u"Paste as Plain Text"_s, u"Paste"_s, VaviActionCategory::paste,
                       u"doc.plaintext"_s, u"⇧↩"_s));
    if (!copiesOnly)
        out.append(
            row(Kind(Case::copy), u"Copy"_s, u"Paste"_s, VaviActionCategory::paste, u"doc.on.doc"_s, u"⌘C"_s));
    out.append(row(Kind(Case::addToStack), u"Add to Paste Stack"_s, u"Paste"_s, VaviActionCategory::paste,
                   u"square.stack"_s, u"⌘-click"_s));

    // A sensitive copy's text is never rewritten or previewed in the list.
    if (!item.isSensitive && item.text) {
        const QString text = item.text->toString();
        appendTransforms(out, item, text);
        // Colour rows depend on the copy's kind, not on whether its text would parse as a colour.
        if (item.kind == VaviKind::color)
            appendColours(out, text);
    }

    // Pinning and unpinning are one kind; only the title and symbol follow the state.
    const bool pinned = pinState == PinState::pinned;
    out.append(row(Kind(Case::pin), pinned ? u"Unpin"_s : u"Pin"_s, u"Organise"_s, VaviActionCategory::organise,
                   pinned ? u"pin.slash"_s : u"pin"_s, u"⌘P"_s));
    // One row per board in the order given. The board's id is part of the kind, so two boards of
    // the same name remain distinct rows.
    for (const Pinboard &board : pinboards)
        out.append(row(Kind::addToPinboard(board.id), u"Add to "_s + board.name, u"Pinboards"_s,
                       VaviActionCategory::organise, board.symbol, std::nullopt));
    VaviPanelAction remove =
        row(Kind(Case::delete_), u"Delete"_s, u"Organise"_s, VaviActionCategory::organise, u"trash"_s, u"⌘⌫"_s);
    remove.isDestructive = true;
    out.append(std::move(remove));

    // The file and link rows share the ⌘O hint without a clash, since a copy has a single kind.
    if (item.kind == VaviKind::file)
        out.append(row(Kind(Case::showInFinder), u"Show in Finder"_s, u"Open"_s, VaviActionCategory::share,
                       u"folder"_s, u"⌘O"_s));
    if (item.kind == VaviKind::link)
        out.append(row(Kind(Case::openLink), u"Open Link"_s, u"Open"_s, VaviActionCategory::share,
                       u"arrow.up.right.square"_s, u"⌘O"_s));
    if (item.kind != VaviKind::color && !item.isSensitive)
        out.append(row(Kind(Case::quickLook), u"Quick Look"_s, u"Open"_s, VaviActionCategory::share, u"eye"_s,
                       u"⌘Y"_s));
    if (item.kind == VaviKind::image)
        out.append(row(Kind(Case::saveImage), u"Save Image…"_s, u"Open"_s, VaviActionCategory::share,
                       u"square.and.arrow.down"_s, u"⌘S"_s));
    return out;
}

QList<VaviPanelAction> filter(const QList<VaviPanelAction> &actions, VaviActionCategory category, QStringView query)
{
    // The query and the row texts are folded the same way before they are compared. An empty
    // query, or one of spaces only, leaves no words, and the tab alone decides.
    const QStringList queryWords = VaviSearch::fold(query).split(u' ', Qt::SkipEmptyParts);
    QList<VaviPanelAction> out;
    for (const VaviPanelAction &action : actions) {
        if (category != VaviActionCategory::all && action.category != category)
            continue;
        if (!queryWords.isEmpty()) {
            const QString haystack = VaviSearch::fold(QString(action.title + u' ' + action.section));
            // Every word must occur somewhere in the title or section, in whatever order and also
            // inside a longer word: "Plain Paste" finds "Paste as Plain Text".
            const bool matches = std::all_of(queryWords.begin(), queryWords.end(),
                                             [&](const QString &word) { return haystack.contains(word); });
            if (!matches)
                continue;
        }
        out.append(action);
    }
    return out;
}

std::optional<QString> result(const Kind &kind, const VaviItem &item)
{
    // Without a text there is nothing to rewrite. Kinds that carry neither a transform nor a
    // colour format, such as paste or pin, also end with no result.
    if (!item.text)
        return std::nullopt;
    // The listing's size limit does not apply here, so this may be the first time a transform runs
    // on a long text, and it may give nothing.
    if (const std::optional<VaviTransform> transform = kind.transformation())
        return apply(*transform, item.text->toString());
    if (const std::optional<VaviColorFormat> format = kind.format()) {
        const std::optional<ColorParser::RGBA> colour = ColorParser::parse(item.text->toString());
        if (!colour)
            return std::nullopt;
        return colorString(*format, *colour);
    }
    return std::nullopt;
}

// Compares the words by position and does not align them. From "a b c" to "a c" counts 2: one
// surplus word, and "b" against "c" in second place. A word inserted at the front can therefore
// count nearly all that follow as changed.
qsizetype wordsChanged(QStringView before, QStringView after)
{
    // Both texts are cut to the same number of characters to bound the work, so a difference
    // beyond the limit is not counted.
    const QList<QStringView> a = words(kit::graphemePrefix(before, wordCountLimit));
    const QList<QStringView> b = words(kit::graphemePrefix(after, wordCountLimit));
    const qsizetype shorter = std::min(a.size(), b.size());
    // Starts from the words the longer text has in excess; the loop then adds the mismatches
    // within the shared length.
    qsizetype changed = std::max(a.size(), b.size()) - shorter;
    for (qsizetype i = 0; i < shorter; ++i) {
        if (a[i] != b[i])
            ++changed;
    }
    return changed;
}

} // namespace vavi::VaviPanelActions
