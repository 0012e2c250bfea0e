/*
 * Checks the decision the library window takes for a key press, with no window involved. Each
 * table row pairs a key, built by press or ctrl, with a context, mostly built by browsing, and
 * hands both to LibraryKeys::decide. The answer says what to do, whether the key is swallowed or
 * goes on to whatever has the focus, and how far the selection moves. The address of an opened
 * link is checked by a test of its own, as the rows do not compare it.
 */
#include "app/library/keys/LibraryKeys.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using app::LibraryKeys;
using Effect = LibraryKeys::Effect;
using Key = app::KeyTranslator::Event;
using vavi::VaviKind;
using vavi::VaviLibraryLayout;
using namespace Qt::StringLiterals;

namespace {

// Builds the copy a context has selected. The text is optional because a link may come without
// one, and a file copy gets a path instead, which is what Ctrl+O reveals. All copies share one
// fixed id: a context holds a single copy and no row looks at the id.
vavi::VaviItem keysCopy(VaviKind kind, std::optional<QString> text, bool sensitive = false)
{
    vavi::VaviItem item;
    item.id = QUuid::fromString(u"{00000000-0000-0000-0000-000000000001}"_s);
    item.kind = kind;
    item.text = std::move(text);
    item.isSensitive = sensitive;
    if (kind == VaviKind::file)
        item.filePaths = QStringList{u"/tmp/a.txt"_s};
    return item;
}

// Must stay above the contexts below: browsing reads it while they are initialised, and objects of
// one source file are initialised from top to bottom.
const vavi::VaviItem plainText = keysCopy(VaviKind::text, u"hello"_s);

// A key by Qt's name, and by its place for Ctrl shortcuts (the X server's codes).
Key press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, quint32 keycode = 0)
{
    // A keycode of 0 means the place is not known, and then the key's name decides, as the row for
    // Ctrl+F without a place shows.
    return Key{.key = key, .text = {}, .modifiers = modifiers, .keycode = keycode};
}
// Takes both the name and the place, so that a row can let them disagree: the Cyrillic letter
// 0x0430 at place 41 still counts as Ctrl+F. Further modifiers are added to Ctrl, not put in its
// stead.
Key ctrl(int key, quint32 keycode, Qt::KeyboardModifiers more = Qt::NoModifier)
{
    return press(key, Qt::ControlModifier | more, keycode);
}

// One row of the table: the press, the state it meets and the whole answer expected. The effect
// and swallow are apart because a key can be swallowed and do nothing, as Return does with nothing
// selected.
struct KeyCase {
    const char *name;
    Key key;
    LibraryKeys::Context context;
    Effect effect;
    bool swallow;
    // Left out by rows that do not move the selection; they still check that the answer's offset
    // is 0.
    int offset = 0;
};

class LibraryKeysTable : public testing::TestWithParam<KeyCase> {};

TEST_P(LibraryKeysTable, DecidesTheEffectAndWhetherTheKeyGoesOn)
{
    const KeyCase &row = GetParam();
    const LibraryKeys::Answer answer = LibraryKeys::decide(row.key, row.context);
    EXPECT_EQ(answer.effect, row.effect);
    EXPECT_EQ(answer.swallow, row.swallow);
    EXPECT_EQ(answer.offset, row.offset);
}

// The window as most rows find it: the list layout, a text copy selected, nothing focused.
LibraryKeys::Context browsing(const std::function<void(LibraryKeys::Context &)> &change = {})
{
    // Fields not named here keep the defaults of Context, so a row's lambda states just what sets
    // its case apart.
    LibraryKeys::Context context{.selected = plainText};
    if (change)
        change(context);
    return context;
}

// A copy stays selected while typing, so Space and Return would act on it if the focus in a field
// did not come first.
const auto typing = browsing([](auto &c) { c.textFocus = true; });
const auto nothingSelected = browsing([](auto &c) { c.selected.reset(); });
// With four columns Up and Down move by 4, a whole row, while Left and Right still move by 1.
const auto grid4 = browsing([](auto &c) {
    c.layout = VaviLibraryLayout::grid;
    c.gridColumns = 4;
});
// A grid may report no columns; the step of a row is then 1, as a step of 0 would leave the
// selection stuck.
const auto grid0 = browsing([](auto &c) {
    c.layout = VaviLibraryLayout::grid;
    c.gridColumns = 0;
});
// The layout is left as the list on purpose: a board shows cards all the same, so Left moves by -1
// and Up by -5, where the plain list would let Left go on and move Up by -1.
const auto boardInList = browsing([](auto &c) { c.boardSection = true; });
// The inner lambda holds its own copy of the item, so a row can pass a temporary.
const auto selecting = [](vavi::VaviItem item) { return browsing([item](auto &c) { c.selected = item; }); };

// Effect::none comes in two kinds, told apart by the last flag. With true the window owns the key
// but has nothing to do, so the key must not reach anything else: Ctrl+C without a selection,
// Space on a colour. With false the key is not the window's in that state and goes on. Ctrl+O
// shows both: without a selection it goes on, on a plain text it is kept. When adding a row,
// choose the flag as carefully as the effect.
INSTANTIATE_TEST_SUITE_P(
    Keys, LibraryKeysTable,
    testing::Values(
        // Window commands, also while a field is edited; letters by their place.
        KeyCase{"ctrl 1 lays out the list while typing", ctrl(Qt::Key_1, 10), typing, Effect::layoutList, true},
        KeyCase{"ctrl 2 lays out the grid", ctrl(Qt::Key_2, 11), browsing(), Effect::layoutGrid, true},
        KeyCase{"ctrl F while typing focuses the search", ctrl(Qt::Key_F, 41), typing, Effect::focusSearch, true},
        KeyCase{"ctrl F by place on a Cyrillic layout", ctrl(0x0430, 41), browsing(), Effect::focusSearch, true},
        KeyCase{"ctrl F without a place by its name", ctrl(Qt::Key_F, 0), browsing(), Effect::focusSearch, true},
        // A text field keeps its keys but Escape.
        KeyCase{"space in the search field types", press(Qt::Key_Space), typing, Effect::none, false},
        KeyCase{"return in a field is the field's", press(Qt::Key_Return), typing, Effect::none, false},
        KeyCase{"escape in a field drops the focus", press(Qt::Key_Escape), typing, Effect::dropFocus, true},
        KeyCase{"shift escape in a field goes on", press(Qt::Key_Escape, Qt::ShiftModifier), typing, Effect::none,
                false},
        // The Escape ladder while browsing.
        KeyCase{"escape closes quick look first",
                press(Qt::Key_Escape), browsing([](auto &c) {
                    // Quick look and the query are both there to be dismissed, so this row proves
                    // the order: one Escape closes quick look and leaves the query for the next.
                    c.quickLookVisible = true;
                    c.queryEmpty = false;
                }),
                Effect::closeQuickLook, true},
        KeyCase{"escape then clears the query", press(Qt::Key_Escape),
                browsing([](auto &c) { c.queryEmpty = false; }), Effect::clearQuery, true},
        KeyCase{"escape at last goes on", press(Qt::Key_Escape), browsing(), Effect::none, false},
        // Arrows: cards move by one and by a row, the list by one and leaves sideways keys alone.
        KeyCase{"right in the list goes on", press(Qt::Key_Right), browsing(), Effect::none, false},
        KeyCase{"left in the list goes on", press(Qt::Key_Left), browsing(), Effect::none, false},
        KeyCase{"down in the list moves one", press(Qt::Key_Down), browsing(), Effect::moveSelection, true, 1},
        KeyCase{"up in the list moves one back", press(Qt::Key_Up), browsing(), Effect::moveSelection, true, -1},
        KeyCase{"right in the grid moves one", press(Qt::Key_Right), grid4, Effect::moveSelection, true, 1},
        KeyCase{"down in a grid of four moves a row", press(Qt::Key_Down), grid4, Effect::moveSelection, true, 4},
        KeyCase{"up in a grid of no columns moves one", press(Qt::Key_Up), grid0, Effect::moveSelection, true, -1},
        KeyCase{"left on a board in the list layout moves a card", press(Qt::Key_Left), boardInList,
                Effect::moveSelection, true, -1},
        KeyCase{"up on a board moves a row of five", press(Qt::Key_Up), boardInList, Effect::moveSelection, true, -5},
        KeyCase{"down with nothing selected still moves", press(Qt::Key_Down), nothingSelected, Effect::moveSelection,
                true, 1},
        KeyCase{"shift down goes on", press(Qt::Key_Down, Qt::ShiftModifier), browsing(), Effect::none, false},
        // Pasting.
        KeyCase{"return pastes", press(Qt::Key_Return), browsing(), Effect::paste, true},
        KeyCase{"keypad enter pastes", press(Qt::Key_Enter, Qt::KeypadModifier), browsing(), Effect::paste, true},
        KeyCase{"return with nothing selected is kept", press(Qt::Key_Return), nothingSelected, Effect::none, true},
        KeyCase{"shift return pastes plain", press(Qt::Key_Return, Qt::ShiftModifier), browsing(), Effect::pastePlain,
                true},
        KeyCase{"shift keypad enter goes on", press(Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier),
                browsing(), Effect::none, false},
        // Copy, Quick Look, open, pin, actions, forget.
        KeyCase{"ctrl C copies", ctrl(Qt::Key_C, 54), browsing(), Effect::copy, true},
        KeyCase{"ctrl C with nothing selected is kept", ctrl(Qt::Key_C, 54), nothingSelected, Effect::none, true},
        KeyCase{"ctrl shift C goes on", ctrl(Qt::Key_C, 54, Qt::ShiftModifier), browsing(), Effect::none, false},
        KeyCase{"space opens quick look", press(Qt::Key_Space), browsing(), Effect::toggleQuickLook, true},
        KeyCase{"ctrl Y opens quick look", ctrl(Qt::Key_Y, 29), browsing(), Effect::toggleQuickLook, true},
        KeyCase{"space on a colour is kept", press(Qt::Key_Space), selecting(keysCopy(VaviKind::color, u"#FF0000"_s)),
                Effect::none, true},
        KeyCase{"ctrl Y on a sensitive copy is kept", ctrl(Qt::Key_Y, 29),
                selecting(keysCopy(VaviKind::text, u"secret"_s, true)), Effect::none, true},
        KeyCase{"ctrl O with nothing selected goes on", ctrl(Qt::Key_O, 32), nothingSelected, Effect::none, false},
        KeyCase{"ctrl O reveals files", ctrl(Qt::Key_O, 32), selecting(keysCopy(VaviKind::file, {})), Effect::reveal,
                true},
        KeyCase{"ctrl O opens a web link", ctrl(Qt::Key_O, 32),
                selecting(keysCopy(VaviKind::link, u"https://example.org/a"_s)), Effect::open, true},
        KeyCase{"ctrl O keeps a script link shut", ctrl(Qt::Key_O, 32),
                selecting(keysCopy(VaviKind::link, u"javascript:alert(1)"_s)), Effect::none, true},
        KeyCase{"ctrl O on a link without text is kept", ctrl(Qt::Key_O, 32),
                selecting(keysCopy(VaviKind::link, std::nullopt)), Effect::none, true},
        KeyCase{"ctrl O on a text is kept", ctrl(Qt::Key_O, 32), browsing(), Effect::none, true},
        KeyCase{"ctrl P pins", ctrl(Qt::Key_P, 33), browsing(), Effect::togglePin, true},
        KeyCase{"ctrl K shows the actions without a selection", ctrl(Qt::Key_K, 45), nothingSelected,
                Effect::showActions, true},
        KeyCase{"ctrl backspace forgets", ctrl(Qt::Key_Backspace, 22), browsing(), Effect::forget, true},
        KeyCase{"delete forgets", press(Qt::Key_Delete), browsing(), Effect::forget, true},
        KeyCase{"backspace alone goes on", press(Qt::Key_Backspace), browsing(), Effect::none, false},
        KeyCase{"a letter goes on", press(Qt::Key_A), browsing(), Effect::none, false},
        // Other windows and an open question.
        KeyCase{"another window's keys go on", ctrl(Qt::Key_F, 41), browsing([](auto &c) { c.inWindow = false; }),
                Effect::none, false},
        KeyCase{"nothing acts under the save dialog", press(Qt::Key_Return), browsing([](auto &c) { c.modal = true; }),
                Effect::none, false}),
    testenv::caseName);

// The spaces around the address must be gone from the URL, and mailto has to pass as a scheme that
// may be opened, unlike the javascript link of the table.
TEST(LibraryKeys, OpensTheLinksAddress)
{
    const LibraryKeys::Answer answer = LibraryKeys::decide(
        Key{.key = Qt::Key_O, .text = {}, .modifiers = Qt::ControlModifier, .keycode = 32},
        LibraryKeys::Context{.selected = keysCopy(VaviKind::link, u" mailto:a@example.org "_s)});
    EXPECT_EQ(answer.url, QUrl(u"mailto:a@example.org"_s));
}

} // namespace
