/*
 * Checks how the panel's action rows are built for a copied item, and how they are filtered,
 * previewed and identified. Small builders make the item and the pinboards, VaviPanelActions::list
 * turns them into ordered rows, and the tests compare those rows by id or field by field. The
 * filter test narrows such a list, while the preview and word count tests call their functions
 * directly, with no list in between. Row order is part of what is expected, so moving a row breaks
 * these tests just as dropping one does.
 */
#include "core/models/panel/VaviPanelActions.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

using Kind = VaviPanelAction::Kind;
using KindCase = VaviPanelAction::Kind::Case;
using VaviPanelActions::PinState;
using VaviPanelActions::ReturnAction;

// Row ids spell a board's id in capitals and without braces: the 4a6b here reads 4A6B in the
// expected "pinboard.…" ids. The mixed case of these inputs is what shows that the spelling is
// normalised.
const QUuid boardA = QUuid::fromString(u"{0A1B2C3D-4E5F-4a6b-8c7d-9e0f1a2b3c4d}"_s);
const QUuid boardB = QUuid::fromString(u"{1B2C3D4E-5F6A-4b7c-8d9e-0f1a2b3c4d5e}"_s);

// The name and the symbol reach the row, as in "Add to Work" with the briefcase symbol. The colour
// is the same for every board and no expected row mentions it.
Pinboard pinboard(const QUuid &id, const QString &name, const QString &symbol)
{
    return Pinboard{.id = id, .name = name, .color = u"blue"_s, .symbol = symbol, .itemIDs = {}};
}

// Pass std::nullopt for an item that has no text at all, which is not the same as an empty string.
// Every item gets the same id, so the id can't tell two of them apart.
VaviItem item(VaviKind kind, std::optional<QString> text)
{
    VaviItem out;
    out.id = QUuid::fromString(u"{5E0C0F1A-0000-4000-8000-000000000001}"_s);
    out.kind = kind;
    out.text = std::move(text);
    return out;
}

// Takes and returns the item by value, so it can wrap item() inside a table row. The rtf is what
// earns a code item its "pastePlain" row; the same code without it goes straight from "paste" to
// "copy".
VaviItem withRtf(VaviItem out)
{
    out.rtf = kit::PackedBytes(QByteArray("{\\rtf1 x}"));
    return out;
}

// The flag takes the transforms, the colour conversions and Quick Look out of the expected list.
// Pasting, copying, pinning, pinboards and deleting stay.
VaviItem sensitive(VaviItem out)
{
    out.isSensitive = true;
    return out;
}

// The picture info is default-built and there is no text. That is enough for "saveImage" to be
// listed, and it also serves as the item without text in the preview test.
VaviItem image()
{
    VaviItem out = item(VaviKind::image, std::nullopt);
    out.image = VaviImageInfo{};
    return out;
}

// One path and no text. The list still offers "pastePlain" for it, so that row does not depend on
// the text field.
VaviItem file()
{
    VaviItem out = item(VaviKind::file, std::nullopt);
    out.filePaths = QStringList{u"/home/user/notes.txt"_s};
    return out;
}

// Keeps the order of the rows, so comparing two results checks the sequence as well as the
// members.
QStringList ids(const QList<VaviPanelAction> &actions)
{
    QStringList out;
    for (const VaviPanelAction &action : actions)
        out.append(action.id());
    return out;
}

// The plain setting: not pinned, no target application, Return pastes. Tests that need another pin
// state, target or return action call VaviPanelActions::list themselves.
QList<VaviPanelAction> listFor(const VaviItem &copy, const QList<Pinboard> &boards = {})
{
    return VaviPanelActions::list(copy, PinState::unpinned, boards, std::nullopt, ReturnAction::paste);
}

// googletest builds a new fixture object for each TEST_F, so the locale is in place before each
// test body starts.
class VaviPanelActionsTest : public testing::Test {
protected:
    // Sorting lines follows the locale; the transforms must read the same on every machine.
    const testenv::DefaultLocale m_c{QLocale::c()};
};

// A transform is listed when it fits the kind and would change the text. "hello big world" gets no
// lowercase row as it is already in small letters, and "HELLO" gets neither uppercase nor URL
// encoding, having nothing to escape.
TEST_F(VaviPanelActionsTest, ListsTheActionsThatFitEachKindOfCopy)
{
    // The row id of boardA, used by two cases; the id of boardB is spelled out in the one case
    // that needs it.
    const QString board = u"pinboard.0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"_s;
    struct Case {
        const char *name;
        VaviItem copy;
        QList<Pinboard> boards;
        QStringList expected;
    };
    // Fitting the kind matters too: the link would change under uppercasing, yet of the case
    // transforms only lowercase is expected for it. A colour is offered the notations it is not
    // already in, in the order hex, rgb, hsl, oklch, so "#FF8800" gets the last three. "#ZZZ" does
    // not parse and gets no conversions, but its letters can still be lowercased. Pinboard rows
    // sit between "pin" and "delete", in the order the boards were passed.
    const Case cases[] = {
        {"text",
         item(VaviKind::text, u"hello big world"_s),
         {},
         {u"paste"_s, u"pastePlain"_s, u"copy"_s, u"addToStack"_s, u"transform.titleCase"_s,
          u"transform.uppercase"_s, u"transform.sentenceCase"_s, u"transform.urlEncode"_s,
          u"transform.base64Encode"_s, u"pin"_s, u"delete"_s, u"quickLook"_s}},
        {"rich text",
         item(VaviKind::richText, u"hello big world"_s),
         {},
         {u"paste"_s, u"pastePlain"_s, u"copy"_s, u"addToStack"_s, u"transform.titleCase"_s,
          u"transform.uppercase"_s, u"transform.sentenceCase"_s, u"transform.urlEncode"_s,
          u"transform.base64Encode"_s, u"pin"_s, u"delete"_s, u"quickLook"_s}},
        {"code without rtf has no plain paste",
         item(VaviKind::code, u"HELLO"_s),
         {},
         {u"paste"_s, u"copy"_s, u"addToStack"_s, u"transform.titleCase"_s, u"transform.lowercase"_s,
          u"transform.sentenceCase"_s, u"transform.base64Encode"_s, u"pin"_s, u"delete"_s, u"quickLook"_s}},
        {"code with rtf",
         withRtf(item(VaviKind::code, u"HELLO"_s)),
         {},
         {u"paste"_s, u"pastePlain"_s, u"copy"_s, u"addToStack"_s, u"transform.titleCase"_s,
          u"transform.lowercase"_s, u"transform.sentenceCase"_s, u"transform.base64Encode"_s, u"pin"_s,
          u"delete"_s, u"quickLook"_s}},
        {"link",
         item(VaviKind::link, u"https://Example.com/page?utm_source=news&id=1"_s),
         {},
         {u"paste"_s, u"pastePlain"_s, u"copy"_s, u"addToStack"_s, u"transform.lowercase"_s,
          u"transform.stripTracking"_s, u"transform.urlEncode"_s, u"pin"_s, u"delete"_s, u"openLink"_s,
          u"quickLook"_s}},
        {"colour in hex",
         item(VaviKind::color, u"#FF8800"_s),
         {},
         {u"paste"_s, u"copy"_s, u"addToStack"_s, u"transform.lowercase"_s, u"colour.rgb"_s, u"colour.hsl"_s,
          u"colour.oklch"_s, u"pin"_s, u"delete"_s}},
        {"colour in rgb",
         item(VaviKind::color, u"rgb(255, 136, 0)"_s),
         {},
         {u"paste"_s, u"copy"_s, u"addToStack"_s, u"transform.uppercase"_s, u"colour.hex"_s, u"colour.hsl"_s,
          u"colour.oklch"_s, u"pin"_s, u"delete"_s}},
        {"colour in oklch",
         item(VaviKind::color, u"oklch(70% 0.15 60)"_s),
         {},
         {u"paste"_s, u"copy"_s, u"addToStack"_s, u"transform.uppercase"_s, u"colour.hex"_s, u"colour.rgb"_s,
          u"colour.hsl"_s, u"pin"_s, u"delete"_s}},
        {"colour text that does not parse",
         item(VaviKind::color, u"#ZZZ"_s),
         {},
         {u"paste"_s, u"copy"_s, u"addToStack"_s, u"transform.lowercase"_s, u"pin"_s, u"delete"_s}},
        {"image",
         image(),
         {pinboard(boardA, u"Work"_s, u"briefcase"_s), pinboard(boardB, u"Home"_s, u"house"_s)},
         {u"paste"_s, u"copy"_s, u"addToStack"_s, u"pin"_s, board,
          u"pinboard.1B2C3D4E-5F6A-4B7C-8D9E-0F1A2B3C4D5E"_s, u"delete"_s, u"quickLook"_s, u"saveImage"_s}},
        {"file",
         file(),
         {},
         {u"paste"_s, u"pastePlain"_s, u"copy"_s, u"addToStack"_s, u"pin"_s, u"delete"_s, u"showInFinder"_s,
          u"quickLook"_s}},
        {"sensitive text",
         sensitive(item(VaviKind::text, u"hello big world"_s)),
         {pinboard(boardA, u"Work"_s, u"briefcase"_s)},
         {u"paste"_s, u"pastePlain"_s, u"copy"_s, u"addToStack"_s, u"pin"_s, board, u"delete"_s}},
        {"sensitive colour",
         sensitive(item(VaviKind::color, u"#FF8800"_s)),
         {},
         {u"paste"_s, u"copy"_s, u"addToStack"_s, u"pin"_s, u"delete"_s}},
    };
    // Joining the ids into one string makes a failure print both whole lists side by side, with
    // the case name after them.
    for (const Case &c : cases)
        EXPECT_EQ(ids(listFor(c.copy, c.boards)).join(u' ').toStdString(), c.expected.join(u' ').toStdString())
            << c.name;
}

// Compares complete rows for a link, then picks out the rows that only images and files have.
TEST_F(VaviPanelActionsTest, EachStepHasItsTitleSectionSymbolAndShortcut)
{
    // Leaves glyph, example and isDestructive at their defaults. Rows that need one of these are
    // completed after the call, as the delete row and the transform row are below.
    auto row = [](Kind kind, const QString &title, const QString &section, VaviActionCategory category,
                  std::optional<QString> symbol, std::optional<QString> shortcut) {
        return VaviPanelAction{.kind = std::move(kind), .title = title, .section = section, .category = category,
                               .symbol = std::move(symbol), .shortcut = std::move(shortcut)};
    };
    using C = VaviActionCategory;
    // Built apart from the table because row() has no parameter for the destructive flag; it is
    // the one row of the link's list that sets it.
    VaviPanelAction remove = row(Kind(KindCase::delete_), u"Delete"_s, u"Organise"_s, C::organise, u"trash"_s,
                                 u"⌘⌫"_s);
    remove.isDestructive = true;

    // Being pinned turns the pin row into "Unpin" with the slashed symbol, and the target name
    // turns "Paste" into "Paste in Notes". The address is already in small letters and has no
    // tracking parameters, so URL encoding is the one transform left.
    const QList<VaviPanelAction> link = VaviPanelActions::list(
        item(VaviKind::link, u"https://example.com/"_s), PinState::pinned,
        {pinboard(boardA, u"Work"_s, u"briefcase"_s)}, u"Notes"_s, ReturnAction::paste);
    // Section and category are separate groupings: the pinboard row has its own section but the
    // organise category, and the rows of the "Open" section belong to the share category. The
    // transform and pinboard rows have no shortcut.
    const QList<VaviPanelAction> expectedLink{
        row(Kind(KindCase::paste), u"Paste in Notes"_s, u"Paste"_s, C::paste, u"doc.on.clipboard"_s, u"↩"_s),
        row(Kind(KindCase::pastePlain), u"Paste as Plain Text"_s, u"Paste"_s, C::paste, u"doc.plaintext"_s,
            u"⇧↩"_s),
        row(Kind(KindCase::copy), u"Copy"_s, u"Paste"_s, C::paste, u"doc.on.doc"_s, u"⌘C"_s),
        row(Kind(KindCase::addToStack), u"Add to Paste Stack"_s, u"Paste"_s, C::paste, u"square.stack"_s,
            u"⌘-click"_s),
        row(Kind::transform(VaviTransform::urlEncode), u"URL Encode"_s, u"Encode and format"_s, C::transform,
            std::nullopt, std::nullopt),
        row(Kind(KindCase::pin), u"Unpin"_s, u"Organise"_s, C::organise, u"pin.slash"_s, u"⌘P"_s),
        row(Kind::addToPinboard(boardA), u"Add to Work"_s, u"Pinboards"_s, C::organise, u"briefcase"_s,
            std::nullopt),
        remove,
        row(Kind(KindCase::openLink), u"Open Link"_s, u"Open"_s, C::share, u"arrow.up.right.square"_s, u"⌘O"_s),
        row(Kind(KindCase::quickLook), u"Quick Look"_s, u"Open"_s, C::share, u"eye"_s, u"⌘Y"_s),
    };
    // Stops the test on a different count, since the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(link.size(), expectedLink.size()) << ids(link).join(u' ').toStdString();
    for (qsizetype i = 0; i < link.size(); ++i) {
        VaviPanelAction expected = expectedLink[i];
        // Fills in the glyph that row() can't set. "%" is right because URL encoding is the only
        // transform in this list; a link that gained another transform row would need its own
        // glyph here.
        if (expected.kind.transformation()) {
            expected.glyph = u"%"_s;
        }
        EXPECT_EQ(link[i], expected) << i << ' ' << link[i].id().toStdString();
    }

    // An image has no "pastePlain" row, so the order is paste, copy, addToStack, pin, and the pin
    // row is at index 3. With no target the first title is plain "Paste", and with the item
    // unpinned the pin row reads "Pin".
    const QList<VaviPanelAction> pictures = listFor(image());
    EXPECT_EQ(pictures.first().title, u"Paste"_s);
    EXPECT_EQ(pictures[3].symbol, u"pin"_s);
    EXPECT_EQ(pictures[3].title, u"Pin"_s);
    EXPECT_EQ(pictures.last(), row(Kind(KindCase::saveImage), u"Save Image…"_s, u"Open"_s, C::share,
                                   u"square.and.arrow.down"_s, u"⌘S"_s));
    const QList<VaviPanelAction> files = listFor(file());
    // The file list has eight rows and ends with showInFinder and quickLook, so size() - 2 is
    // index 6. The shortcut ⌘O is shared with the link's "Open Link"; no list expected here holds
    // both rows.
    EXPECT_EQ(files[files.size() - 2],
              row(Kind(KindCase::showInFinder), u"Show in Finder"_s, u"Open"_s, C::share, u"folder"_s, u"⌘O"_s));
}

// Pins the order, section and look of the transform rows. Removing tracking parameters has no
// entry in this table, as it is expected for links and this item is text.
TEST_F(VaviPanelActionsTest, TransformRowsFollowTheStyleTable)
{
    // Every transform of the table changes this text; listed untried beyond the limit, all of
    // them show, in the table's order.
    const QString big = QString(VaviPanelActions::tryLimit + 1, u'a');
    const QList<VaviPanelAction> all = listFor(item(VaviKind::text, big));
    // Each row has either a symbol or a glyph and leaves the other unset, so the comparisons below
    // also catch a row that gains both.
    struct Row {
        VaviTransform transform;
        QString title;
        QString section;
        std::optional<QString> symbol;
        std::optional<QString> glyph;
    };
    // Where a title comes from title(), the check is that the row agrees with that function; where
    // it is written out, the wording itself is pinned. The encode and decode rows share a glyph,
    // and so do the two JSON rows. An empty {} stands for no symbol or no glyph.
    const Row rows[] = {
        {VaviTransform::titleCase, title(VaviTransform::titleCase), u"Change case"_s, {}, u"Aa"_s},
        {VaviTransform::uppercase, u"UPPERCASE"_s, u"Change case"_s, {}, u"AA"_s},
        {VaviTransform::lowercase, title(VaviTransform::lowercase), u"Change case"_s, {}, u"aa"_s},
        {VaviTransform::sentenceCase, title(VaviTransform::sentenceCase), u"Change case"_s, {}, u"A."_s},
        {VaviTransform::trimSpaces, title(VaviTransform::trimSpaces), u"Clean up"_s,
         u"arrow.right.and.line.vertical.and.arrow.left"_s, {}},
        {VaviTransform::removeLineBreaks, u"Remove Line Breaks"_s, u"Clean up"_s, u"return"_s, {}},
        {VaviTransform::straightenQuotes, u"Straighten Quotes"_s, u"Clean up"_s, {}, u"\u201C\""_s},
        {VaviTransform::markdownToPlain, u"Markdown to Plain Text"_s, u"Clean up"_s, {}, u"#"_s},
        {VaviTransform::sortLines, title(VaviTransform::sortLines), u"Lines"_s, u"arrow.up.arrow.down"_s, {}},
        {VaviTransform::removeDuplicateLines, u"Remove Duplicate Lines"_s, u"Lines"_s, u"text.badge.minus"_s, {}},
        {VaviTransform::urlEncode, u"URL Encode"_s, u"Encode and format"_s, {}, u"%"_s},
        {VaviTransform::urlDecode, u"URL Decode"_s, u"Encode and format"_s, {}, u"%"_s},
        {VaviTransform::base64Encode, title(VaviTransform::base64Encode), u"Encode and format"_s, {}, u"64"_s},
        {VaviTransform::base64Decode, u"Base64 Decode"_s, u"Encode and format"_s, {}, u"64"_s},
        {VaviTransform::jsonFormat, title(VaviTransform::jsonFormat), u"Encode and format"_s, {}, u"{}"_s},
        {VaviTransform::jsonMinify, title(VaviTransform::jsonMinify), u"Encode and format"_s, {}, u"{}"_s},
    };
    QList<VaviPanelAction> transforms;
    // Drops the fixed rows such as paste and pin, so that index i counts transforms alone and
    // lines up with the table.
    for (const VaviPanelAction &action : all) {
        if (action.kind.kind() == KindCase::transform)
            transforms.append(action);
    }
    // rows is a plain array without bounds checks, so a surplus transform must end the test here
    // before the loop reads past the sixteenth entry.
    ASSERT_EQ(transforms.size(), qsizetype(std::size(rows)));
    for (qsizetype i = 0; i < transforms.size(); ++i) {
        const Row &r = rows[i];
        const VaviPanelAction &a = transforms[i];
        EXPECT_EQ(a.kind, Kind::transform(r.transform)) << i;
        EXPECT_EQ(a.title, r.title) << i;
        EXPECT_EQ(a.section, r.section) << i;
        EXPECT_EQ(a.category, VaviActionCategory::transform) << i;
        EXPECT_EQ(a.symbol, r.symbol) << i;
        EXPECT_EQ(a.glyph, r.glyph) << i;
        EXPECT_EQ(a.shortcut, std::nullopt) << i;
        EXPECT_FALSE(a.isDestructive) << i;
    }
}

// Converts one half-transparent colour into the other notations and checks the example each row
// shows.
TEST_F(VaviPanelActionsTest, ColourRowsCarryTheirGlyphsAndExamples)
{
    const QList<VaviPanelAction> actions = listFor(item(VaviKind::color, u"rgba(255, 136, 0, 0.5)"_s));
    QList<VaviPanelAction> colours;
    for (const VaviPanelAction &action : actions) {
        if (action.kind.kind() == KindCase::colour)
            colours.append(action);
    }
    // Three and not four: the copy is already in rgb notation, so that conversion is left out and
    // hsl moves up to index 1.
    ASSERT_EQ(colours.size(), 3);
    // Symbol, shortcut and the destructive flag stay at their defaults, so the equality checks
    // also require them to be unset.
    auto colour = [](VaviColorFormat format, const QString &title, const QString &glyph, const QString &example) {
        return VaviPanelAction{.kind = Kind::colour(format), .title = title, .section = u"Colour"_s,
                               .category = VaviActionCategory::transform, .glyph = glyph, .example = example};
    };
    // 255, 136 and 0 are FF, 88 and 00 in hex, and the opacity 0.5 × 255 = 127.5 rounds to 128,
    // which is 80. In the HSL row the hue is 60 × 136 / 255 = 32, and the expected text has no
    // opacity.
    EXPECT_EQ(colours[0], colour(VaviColorFormat::hex, u"Convert to HEX"_s, u"#"_s, u"#FF880080"_s));
    EXPECT_EQ(colours[1], colour(VaviColorFormat::hsl, u"Convert to HSL"_s, u"hsl"_s, u"hsl(32, 100%, 50%)"_s));
    EXPECT_EQ(colours[2].title, u"Convert to OKLCH"_s);
    EXPECT_EQ(colours[2].glyph, u"ok"_s);
    // Only the two ends of the text are checked, so the digits of the conversion are not fixed by
    // this test. The ending shows that OKLCH keeps the opacity, with two decimals.
    EXPECT_TRUE(colours[2].example->startsWith(u"oklch("_s)) << colours[2].example->toStdString();
    EXPECT_TRUE(colours[2].example->endsWith(u" / 0.50)"_s)) << colours[2].example->toStdString();
}

// Covers what the first row says and whether a separate copy row follows it.
TEST_F(VaviPanelActionsTest, ReturnActionAndTargetNameShapeTheFirstRows)
{
    const VaviItem copy = item(VaviKind::text, u"hello"_s);
    struct Case {
        const char *name;
        std::optional<QString> target;
        ReturnAction returnAction;
        QString firstTitle;
        bool hasCopyRow;
    };
    // When Return only copies, the first row is already titled "Copy", so the separate copy row
    // disappears. The target name is then ignored, as nothing is pasted into it.
    const Case cases[] = {
        {"no target", std::nullopt, ReturnAction::paste, u"Paste"_s, true},
        {"a target", u"Text Editor"_s, ReturnAction::paste, u"Paste in Text Editor"_s, true},
        {"copies only", std::nullopt, ReturnAction::copyOnly, u"Copy"_s, false},
        {"copies only with a target", u"Text Editor"_s, ReturnAction::copyOnly, u"Copy"_s, false},
    };
    for (const Case &c : cases) {
        const QList<VaviPanelAction> actions =
            VaviPanelActions::list(copy, PinState::unpinned, {}, c.target, c.returnAction);
        // The kind stays paste even under the title "Copy". Code that looks at the kind or id must
        // therefore not take "paste" to mean that something will be pasted.
        EXPECT_EQ(actions[0].kind, Kind(KindCase::paste)) << c.name;
        EXPECT_EQ(actions[0].title, c.firstTitle) << c.name;
        EXPECT_EQ(actions[0].shortcut, u"↩"_s) << c.name;
        EXPECT_EQ(ids(actions).contains(u"copy"_s), c.hasCopyRow) << c.name;
    }
}

// Up to tryLimit a transform is run and its row dropped when the text comes out the same; above it
// the row is listed without running it.
TEST_F(VaviPanelActionsTest, TransformsAreTriedUpToTheLimit)
{
    // A surrogate pair counts two units; emoji and capitals are left alone by uppercasing, so the
    // uppercase row shows only when it is listed untried.
    const QString pairs = QString(u"😀"_s).repeated(VaviPanelActions::tryLimit / 2);
    struct Case {
        const char *name;
        QString text;
        bool listsUppercase;
    };
    // The texts are already in capitals or have no case, so uppercasing changes none of them and
    // the outcome depends on length alone. The last one is 10,485,760 UTF-16 units, far above the
    // limit, and must be listed without being converted.
    const Case cases[] = {
        {"capitals are left out", u"HELLO"_s, false},
        {"at the limit the transform is tried", QString(VaviPanelActions::tryLimit, u'A'), false},
        {"one unit over, it is listed untried", QString(VaviPanelActions::tryLimit + 1, u'A'), true},
        {"surrogate pairs at the limit", pairs, false},
        {"surrogate pairs one unit over", pairs + u"A"_s, true},
        {"ten megabytes", QString(10 * 1024 * 1024, u'A'), true},
    };
    for (const Case &c : cases) {
        const QStringList listed = ids(listFor(item(VaviKind::text, c.text)));
        EXPECT_EQ(listed.contains(u"transform.uppercase"_s), c.listsUppercase) << c.name;
    }
}

// The three case transforms show a short sample of their effect, made from the start of the text.
TEST_F(VaviPanelActionsTest, ExamplesComeFromTheTitlesFirstTwoWords)
{
    struct Case {
        const char *name;
        QString text;
        std::optional<QString> uppercase;
        std::optional<QString> titleCase;
        std::optional<QString> sentenceCase;
    };
    // "hello big world" is cut to "hello big" before the transform runs, hence "HELLO BIG" without
    // the third word. Runs of spaces, leading ones included, do not count as words and collapse to
    // one space in the sample.
    const Case cases[] = {
        {"three words", u"hello big world"_s, u"HELLO BIG"_s, u"Hello Big"_s, u"Hello big"_s},
        {"extra spaces are dropped", u"  hello   big world"_s, u"HELLO BIG"_s, u"Hello Big"_s, u"Hello big"_s},
        {"one word", u"hello"_s, u"HELLO"_s, u"Hello"_s, u"Hello"_s},
    };
    for (const Case &c : cases) {
        const QList<VaviPanelAction> actions = listFor(item(VaviKind::text, c.text));
        // The last branch requires every other row, fixed rows and remaining transforms alike, to
        // have no example. The unbraced EXPECT macros are fine in this if/else chain, as
        // googletest writes them to cope with a following else.
        for (const VaviPanelAction &action : actions) {
            if (action.kind == Kind::transform(VaviTransform::uppercase))
                EXPECT_EQ(action.example, c.uppercase) << c.name;
            else if (action.kind == Kind::transform(VaviTransform::titleCase))
                EXPECT_EQ(action.example, c.titleCase) << c.name;
            else if (action.kind == Kind::transform(VaviTransform::sentenceCase))
                EXPECT_EQ(action.example, c.sentenceCase) << c.name;
            else
                EXPECT_EQ(action.example, std::nullopt) << c.name << ' ' << action.id().toStdString();
        }
    }
}

// A query is split into words and each must occur in the row, after case, accents and letter width
// have been folded away.
TEST_F(VaviPanelActionsTest, FiltersByCategoryAndFoldedWords)
{
    // The text is made so that three line transforms apply: it has line breaks, "b line" stands
    // before "a line", and "b line" occurs twice. The board's name also contains "line", which
    // gives the organise category a match of its own.
    const QList<VaviPanelAction> actions =
        listFor(item(VaviKind::text, u"b line\na line\nb line"_s), {pinboard(boardA, u"Lines board"_s, u"star"_s)});
    struct Case {
        const char *name;
        VaviActionCategory category;
        QString query;
        QStringList expected; // empty: the list unchanged
    };
    const QStringList lineTransforms{u"transform.removeLineBreaks"_s, u"transform.sortLines"_s,
                                     u"transform.removeDuplicateLines"_s};
    // A query word may match inside a longer one, as "line" does in "Lines". " remove  line "
    // drops sortLines, which has no "remove", and the extra spaces around the words add no
    // condition. "clean" is found in the section "Clean up" and not in the title.
    const Case cases[] = {
        {"all with only spaces", VaviActionCategory::all, u"   "_s, {}},
        {"all with nothing", VaviActionCategory::all, u""_s, {}},
        {"capitals", VaviActionCategory::transform, u"LINE"_s, lineTransforms},
        {"an accent", VaviActionCategory::transform, u"líne"_s, lineTransforms},
        {"full-width letters", VaviActionCategory::transform, u"ｌｉｎｅ"_s, lineTransforms},
        {"every word must occur", VaviActionCategory::transform, u" remove  line "_s,
         {u"transform.removeLineBreaks"_s, u"transform.removeDuplicateLines"_s}},
        {"the section is searched too", VaviActionCategory::transform, u"clean"_s,
         {u"transform.removeLineBreaks"_s}},
        {"another tab", VaviActionCategory::organise, u"line"_s, {u"pinboard.0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"_s}},
        {"a tab without words", VaviActionCategory::share, u""_s, {u"quickLook"_s}},
        {"no match", VaviActionCategory::all, u"zebra"_s, {}},
    };
    for (const Case &c : cases) {
        const QStringList got = ids(VaviPanelActions::filter(actions, c.category, c.query));
        // An empty expectation has two meanings, told apart by the case name: starting with "all"
        // it means the list comes back unchanged, otherwise that no row is left. A new case for no
        // match must therefore not have a name that starts with "all".
        if (c.expected.isEmpty() && std::string_view(c.name).starts_with("all"))
            EXPECT_EQ(got, ids(actions)) << c.name;
        else
            EXPECT_EQ(got, c.expected) << c.name;
    }
}

// The preview is worked out from the kind and the copy alone, without looking at what the list
// would offer.
TEST_F(VaviPanelActionsTest, ResultPreviewsTransformsAndColours)
{
    const VaviItem text = item(VaviKind::text, u"hello world"_s);
    const VaviItem hex = item(VaviKind::color, u"#FF8800"_s);
    struct Case {
        const char *name;
        Kind kind;
        VaviItem copy;
        std::optional<QString> expected;
    };
    // Hex for a hex colour still gives a result, although the list leaves that row out.
    // std::nullopt covers four situations: the text can't be transformed, as "hello world" is not
    // JSON; the colour does not parse; there is no text; or the kind, such as paste, has nothing
    // to preview.
    const Case cases[] = {
        {"a transform", Kind::transform(VaviTransform::uppercase), text, u"HELLO WORLD"_s},
        {"a transform that does not apply", Kind::transform(VaviTransform::jsonFormat), text, std::nullopt},
        {"a colour", Kind::colour(VaviColorFormat::rgb), hex, u"rgb(255, 136, 0)"_s},
        {"a colour in its own notation", Kind::colour(VaviColorFormat::hex), hex, u"#FF8800"_s},
        {"a colour that does not parse", Kind::colour(VaviColorFormat::rgb), item(VaviKind::color, u"#ZZ"_s),
         std::nullopt},
        {"no text", Kind::transform(VaviTransform::uppercase), image(), std::nullopt},
        {"a kind without preview", Kind(KindCase::paste), text, std::nullopt},
        {"a pinboard", Kind::addToPinboard(boardA), text, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VaviPanelActions::result(c.kind, c.copy), c.expected) << c.name;
}

TEST_F(VaviPanelActionsTest, CountsChangedWords)
{
    // "word " is five characters, so 25,000 of them give 125,000. The first 100,000 characters
    // hold 20,000 words, and the " extra" added later lies beyond them.
    const QString longText = u"word "_s.repeated(25'000); // 125,000 characters
    struct Case {
        const char *name;
        QString before;
        QString after;
        qsizetype expected;
    };
    // From "a b c" to "a x c d", x in place of b counts once, not as a removal plus an insertion,
    // and the added d makes 2. Words are compared with their case, so "one two" and "ONE TWO"
    // differ in both. White space only separates words, and that includes the no-break and
    // ideographic spaces.
    const Case cases[] = {
        {"one more and one different", u"a b c"_s, u"a x c d"_s, 2},
        {"two empty texts", u""_s, u""_s, 0},
        {"only the white space differs", u"a  b\n\tc "_s, u" a b c"_s, 0},
        {"no-break and ideographic spaces separate", u"a\u00A0b\u3000c"_s, u"a b c"_s, 0},
        {"every word changed", u"one two"_s, u"ONE TWO"_s, 2},
        {"from nothing", u""_s, u"a b"_s, 2},
        {"beyond the first 100,000 characters nothing counts", longText, longText + u" extra"_s, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VaviPanelActions::wordsChanged(c.before, c.after), c.expected) << c.name;
        // The count must be the same in both directions: a removed word weighs as much as an added
        // one.
        EXPECT_EQ(VaviPanelActions::wordsChanged(c.after, c.before), c.expected) << c.name << " reversed";
    }
}

TEST_F(VaviPanelActionsTest, IdsAndHashesFollowTheKind)
{
    struct Case {
        Kind kind;
        QString id;
    };
    // Keep the rows in the order of the enumerators of KindCase, since the loop below compares the
    // index with the enumerator's value. Kinds that carry a value add it after a dot, and delete_
    // loses its underscore in the id.
    const Case cases[] = {
        {Kind(KindCase::paste), u"paste"_s},
        {Kind(KindCase::pastePlain), u"pastePlain"_s},
        {Kind(KindCase::copy), u"copy"_s},
        {Kind(KindCase::addToStack), u"addToStack"_s},
        {Kind::transform(VaviTransform::base64Decode), u"transform.base64Decode"_s},
        {Kind::colour(VaviColorFormat::oklch), u"colour.oklch"_s},
        {Kind(KindCase::pin), u"pin"_s},
        {Kind::addToPinboard(boardA), u"pinboard.0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"_s},
        {Kind(KindCase::delete_), u"delete"_s},
        {Kind(KindCase::openLink), u"openLink"_s},
        {Kind(KindCase::showInFinder), u"showInFinder"_s},
        {Kind(KindCase::quickLook), u"quickLook"_s},
        {Kind(KindCase::saveImage), u"saveImage"_s},
    };
    // A kind added to the enum fails here until it gets a row above, so no kind can go without a
    // checked id.
    ASSERT_EQ(std::size(cases), kit::enumCount<KindCase>());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(cases[i].kind.kind()), i);
        // The action has nothing but a kind, which shows that the title and the other fields play
        // no part in the id.
        EXPECT_EQ(VaviPanelAction{.kind = cases[i].kind}.id(), cases[i].id);
    }
    // Equal kinds must hash alike. For different ones only inequality is checked, as unequal
    // values may share a hash. The carried board or format counts in the comparison, not just the
    // case.
    EXPECT_EQ(qHash(Kind::addToPinboard(boardA)), qHash(Kind::addToPinboard(boardA)));
    EXPECT_NE(Kind::addToPinboard(boardA), Kind::addToPinboard(boardB));
    EXPECT_NE(Kind::colour(VaviColorFormat::hex), Kind::colour(VaviColorFormat::rgb));
}

} // namespace
