/*
 * Checks how a key press and the state of the panel become a route, and that panel keys compare
 * and report their payloads. The first test is a table: each row holds a press, a context and the
 * expected route, and a loop hands the first two to the static router and compares the result with
 * the third. The contexts are shared constants that no row changes, so a row doesn't depend on the
 * ones before it. A mismatch is reported with the row's name and with both routes spelled out by
 * PrintTo.
 */
#include "core/models/panel/VaviPanelKeyRouter.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace vavi {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VaviPanelKeyRoute; moved into the unnamed namespace below, it would no longer be picked up and
// failures would lose their readable form. It writes the route's kind, then in parentheses the
// panel key with its number or the edit command, each part only when the route has one.
void PrintTo(const VaviPanelKeyRoute &route, std::ostream *out)
{
    *out << kit::enumName(route.kind()).toStdString();
    // The reference declared in the condition keeps the optional alive until the end of the if,
    // even where key() returns it by value.
    if (const auto &key = route.key()) {
        *out << '(' << kit::enumName(key->kind()).toStdString();
        // Tests whether a number is present, not whether it is non-zero.
        if (key->number())
            *out << ' ' << *key->number();
        *out << ')';
    }
    if (route.command())
        *out << '(' << kit::enumName(*route.command()).toStdString() << ')';
}

} // namespace vavi

namespace {

using Name = VaviKeyPress::Name;
using N = VaviKeyPress::Name::Case;
using K = VaviPanelKey::Case;
using R = VaviPanelKeyRoute;
using Context = VaviPanelKeyRouter::Context;

// A press written as the modifier glyphs followed by the key: press(u"⇧⌘", ch(u"z")).
VaviKeyPress press(QStringView modifiers, Name name)
{
    // Each glyph is looked up on its own, so their order in the string doesn't matter: u"⇧⌥⌘" sets
    // shift, option and command and leaves control false, and u"" sets none.
    return {.name = std::move(name),
            .command = modifiers.contains(u'⌘'),
            .shift = modifiers.contains(u'⇧'),
            .option = modifiers.contains(u'⌥'),
            .control = modifiers.contains(u'⌃')};
}

// Takes the text as it is, without checking that it is one character, because the table also needs
// presses with an empty text, with "kq" and with "12".
Name ch(const QString &text)
{
    return Name::character(text);
}

// Makes a name from its case alone. With N::character this gives a character name that was never
// given a text, which the last row of the table relies on.
Name named(N kind)
{
    return Name(kind);
}

// The route for ⌘ with a digit. n must be from 1 to 9: commandNumber gives nullopt for 0 and 10,
// and dereferencing that would be undefined.
R number(int n)
{
    return R::panel(*VaviPanelKey::commandNumber(n));
}

// Depends on the defaults of Context. The rows that use it expect browse mode, an empty field, no
// composing and no quick look, so Delete gives deleteOnEmpty and Space gives the panel's space
// key. Changing a default there changes what these rows test.
const Context browse{};
// Differs from browse by the text in the field, which turns Delete, Space and ⌘C from panel keys
// into work for the field: field() for the first two, the copy command for the third.
const Context typed{.mode = VaviPanelMode::browse, .fieldEmpty = false};
// Leaves fieldEmpty at its default, so a row that differs from its browse twin does so because of
// the mode alone: ⌘3 is swallowed here, and Space goes to the field.
const Context actions{.mode = VaviPanelMode::actions};
const Context composing{.mode = VaviPanelMode::browse, .fieldEmpty = false, .composing = true};
const Context quickLook{.quickLookOpen = true};
// Two rules claim the same press here. Escape has to close quick look instead of going to the
// field, which shows that the preview is asked before composing.
const Context composingQuickLook{.fieldEmpty = false, .composing = true, .quickLookOpen = true};

// One row of the table. The name appears only in the failure message, so it should say what sets
// the row apart.
struct Case {
    const char *name;
    VaviKeyPress press;
    Context context;
    R route;
};

// The rows are grouped by the rule that decides them, in order of precedence. Rows where two rules
// could apply fix that order: ⌘Q closes even with quick look open or while composing, so the
// window shortcuts come before both the panel and the field.
TEST(VaviPanelKeyRouter, RoutesEveryRuleInOrder)
{
    // Near twins mark the borders between rules. ⇧⌘Q goes to the field but ⇧⌘W is swallowed; ⇧⌘Z
    // is redo but ⇧⌘K is swallowed. Control sends a ⌘ character to the field (⌃⌘C), yet ⌃⌘Delete
    // and ⌃⌘Enter still give the panel's command keys. While composing, Return stays with the
    // field and ⌘Return reaches the panel. When a rule changes, look at both rows of such a pair.
    const Case cases[] = {
        // Rule 1: the preview closes on Escape or Space without ⌘, even while composing.
        {"escape closes quick look", press(u"", named(N::escape)), quickLook, R::closeQuickLook()},
        {"space closes quick look", press(u"", named(N::space)), quickLook, R::closeQuickLook()},
        {"escape closes quick look while composing", press(u"", named(N::escape)), composingQuickLook,
         R::closeQuickLook()},
        {"option space closes quick look", press(u"⌥", named(N::space)), quickLook, R::closeQuickLook()},
        {"command space with quick look is swallowed", press(u"⌘", named(N::space)), quickLook, R::swallow()},
        {"arrows reach the panel with quick look", press(u"", named(N::down)), quickLook, R::panel(K::down)},
        {"return reaches the panel with quick look", press(u"", named(N::returnKey)), quickLook,
         R::panel(K::returnKey)},
        {"command letters reach the panel with quick look", press(u"⌘", ch(u"p"_s)), quickLook,
         R::panel(K::commandP)},
        // Rule 2: window shortcuts, whatever else is going on.
        {"command q closes", press(u"⌘", ch(u"q"_s)), browse, R::close()},
        {"command w closes", press(u"⌘", ch(u"w"_s)), typed, R::close()},
        {"command h closes", press(u"⌘", ch(u"h"_s)), actions, R::close()},
        {"command m closes", press(u"⌘", ch(u"m"_s)), browse, R::close()},
        {"command comma opens settings", press(u"⌘", ch(u","_s)), browse, R::settings()},
        {"command q closes with quick look open", press(u"⌘", ch(u"q"_s)), quickLook, R::close()},
        {"command q closes while composing", press(u"⌘", ch(u"q"_s)), composing, R::close()},
        {"command comma while composing", press(u"⌘", ch(u","_s)), composing, R::settings()},
        {"shift command q goes to the field", press(u"⇧⌘", ch(u"q"_s)), browse, R::field()},
        {"option command q is swallowed", press(u"⌥⌘", ch(u"q"_s)), browse, R::swallow()},
        {"shift command w is swallowed", press(u"⇧⌘", ch(u"w"_s)), browse, R::swallow()},
        {"control command q goes to the field", press(u"⌃⌘", ch(u"q"_s)), browse, R::field()},
        // Rule 3: composing owns every key without ⌘.
        {"escape while composing", press(u"", named(N::escape)), composing, R::field()},
        {"return while composing", press(u"", named(N::returnKey)), composing, R::field()},
        {"up while composing", press(u"", named(N::up)), composing, R::field()},
        {"shift tab while composing", press(u"⇧", named(N::tab)), composing, R::field()},
        {"command return while composing", press(u"⌘", named(N::returnKey)), composing,
         R::panel(K::commandReturn)},
        {"command k while composing", press(u"⌘", ch(u"k"_s)), composing, R::panel(K::commandK)},
        // Rule 4: by key name.
        {"up", press(u"", named(N::up)), browse, R::panel(K::up)},
        {"shift up", press(u"⇧", named(N::up)), browse, R::panel(K::shiftUp)},
        {"control up moves like up", press(u"⌃", named(N::up)), browse, R::panel(K::up)},
        {"option down moves like down", press(u"⌥", named(N::down)), browse, R::panel(K::down)},
        {"shift down", press(u"⇧", named(N::down)), browse, R::panel(K::shiftDown)},
        {"left", press(u"", named(N::left)), browse, R::field()},
        {"command right", press(u"⌘", named(N::right)), browse, R::field()},
        {"forward delete", press(u"", named(N::forwardDelete)), browse, R::field()},
        {"escape", press(u"", named(N::escape)), typed, R::panel(K::escape)},
        {"return", press(u"", named(N::returnKey)), browse, R::panel(K::returnKey)},
        {"shift return", press(u"⇧", named(N::returnKey)), browse, R::panel(K::shiftReturn)},
        {"command return", press(u"⌘", named(N::returnKey)), browse, R::panel(K::commandReturn)},
        {"shift command return", press(u"⇧⌘", named(N::returnKey)), browse, R::panel(K::commandReturn)},
        {"enter", press(u"", named(N::enter)), browse, R::panel(K::returnKey)},
        {"shift enter", press(u"⇧", named(N::enter)), browse, R::panel(K::shiftReturn)},
        {"command enter", press(u"⌘", named(N::enter)), browse, R::panel(K::commandReturn)},
        {"control command enter follows the command column", press(u"⌃⌘", named(N::enter)), browse,
         R::panel(K::commandReturn)},
        {"delete on an empty field", press(u"", named(N::delete_)), browse, R::panel(K::deleteOnEmpty)},
        {"delete with text", press(u"", named(N::delete_)), typed, R::field()},
        {"command delete with text", press(u"⌘", named(N::delete_)), typed, R::panel(K::commandDelete)},
        {"command delete empty", press(u"⌘", named(N::delete_)), browse, R::panel(K::commandDelete)},
        {"control command delete", press(u"⌃⌘", named(N::delete_)), typed, R::panel(K::commandDelete)},
        {"tab", press(u"", named(N::tab)), browse, R::panel(K::tab)},
        {"shift tab", press(u"⇧", named(N::tab)), browse, R::panel(K::shiftTab)},
        {"command tab", press(u"⌘", named(N::tab)), browse, R::swallow()},
        {"space browsing with an empty field", press(u"", named(N::space)), browse, R::panel(K::space)},
        {"space with text", press(u"", named(N::space)), typed, R::field()},
        {"space in actions mode", press(u"", named(N::space)), actions, R::field()},
        {"command space", press(u"⌘", named(N::space)), browse, R::swallow()},
        {"a plain character", press(u"", ch(u"a"_s)), browse, R::field()},
        {"a plain digit", press(u"", ch(u"1"_s)), browse, R::field()},
        {"a shifted character", press(u"⇧", ch(u"k"_s)), browse, R::field()},
        {"control command character goes to the field", press(u"⌃⌘", ch(u"c"_s)), browse, R::field()},
        {"control character", press(u"⌃", ch(u"k"_s)), browse, R::field()},
        // Rule 5: ⌘-only characters.
        {"option command k", press(u"⌥⌘", ch(u"k"_s)), browse, R::swallow()},
        {"shift command z redoes", press(u"⇧⌘", ch(u"z"_s)), typed, R::edit(VaviEditCommand::redo)},
        {"shift command k", press(u"⇧⌘", ch(u"k"_s)), browse, R::swallow()},
        {"shift option command z", press(u"⇧⌥⌘", ch(u"z"_s)), browse, R::swallow()},
        {"command 1 browsing", press(u"⌘", ch(u"1"_s)), browse, number(1)},
        {"command 3 browsing", press(u"⌘", ch(u"3"_s)), typed, number(3)},
        {"command 9 browsing", press(u"⌘", ch(u"9"_s)), browse, number(9)},
        {"command 3 in actions mode", press(u"⌘", ch(u"3"_s)), actions, R::swallow()},
        {"command 0", press(u"⌘", ch(u"0"_s)), browse, R::swallow()},
        {"command k", press(u"⌘", ch(u"k"_s)), browse, R::panel(K::commandK)},
        {"command p", press(u"⌘", ch(u"p"_s)), actions, R::panel(K::commandP)},
        {"command o", press(u"⌘", ch(u"o"_s)), browse, R::panel(K::commandO)},
        {"command y", press(u"⌘", ch(u"y"_s)), browse, R::panel(K::commandY)},
        {"command s", press(u"⌘", ch(u"s"_s)), browse, R::panel(K::commandS)},
        {"command c with an empty field", press(u"⌘", ch(u"c"_s)), browse, R::panel(K::commandC)},
        {"command c with text", press(u"⌘", ch(u"c"_s)), typed, R::edit(VaviEditCommand::copy)},
        {"command x", press(u"⌘", ch(u"x"_s)), browse, R::edit(VaviEditCommand::cut)},
        {"command v", press(u"⌘", ch(u"v"_s)), browse, R::edit(VaviEditCommand::paste)},
        {"command a", press(u"⌘", ch(u"a"_s)), typed, R::edit(VaviEditCommand::selectAll)},
        {"command z", press(u"⌘", ch(u"z"_s)), typed, R::edit(VaviEditCommand::undo)},
        {"command other letter", press(u"⌘", ch(u"j"_s)), browse, R::swallow()},
        // Payloads the window should never send still get a route.
        {"an upper-case letter is not the letter", press(u"⌘", ch(u"K"_s)), browse, R::swallow()},
        {"several characters", press(u"⌘", ch(u"kq"_s)), browse, R::swallow()},
        {"two digits", press(u"⌘", ch(u"12"_s)), browse, R::swallow()},
        {"an empty character", press(u"⌘", ch(QString())), browse, R::swallow()},
        {"a non-ASCII character", press(u"⌘", ch(u"é"_s)), browse, R::swallow()},
        {"a full-width digit", press(u"⌘", ch(u"３"_s)), browse, R::swallow()},
        {"an empty character without command", press(u"", ch(QString())), browse, R::field()},
        {"a character case made without text", press(u"⌘", named(N::character)), browse, R::swallow()},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run shows each row
    // that a change to the router has affected.
    for (const Case &c : cases)
        EXPECT_EQ(VaviPanelKeyRouter::route(c.press, c.context), c.route) << c.name;
}

// The table compares routes with ==, so it is only as strict as the equality of the keys inside
// them. This test makes sure that equality takes the payload into account.
TEST(VaviPanelKeyRouter, KeysCarryTheirPayloads)
{
    // 0 and 10 lie just outside the accepted digits; the table covers both ends of the range, 1
    // and 9.
    EXPECT_EQ(VaviPanelKey::commandNumber(0), std::nullopt);
    EXPECT_EQ(VaviPanelKey::commandNumber(10), std::nullopt);
    EXPECT_EQ(VaviPanelKey::commandNumber(5)->number(), 5);
    // fromString gives a null id for text it can't parse. The comparison with a click on QUuid()
    // below would then fail, so a mistyped id can't go unnoticed.
    const QUuid id = QUuid::fromString(u"6F1D4C0E-2B7A-4C55-9E1B-0F6A3D2C1B00"_s);
    EXPECT_EQ(VaviPanelKey::commandClick(id).itemID(), id);
    EXPECT_NE(VaviPanelKey::commandClick(id), VaviPanelKey::commandClick(QUuid()));
    // Without this difference, the row for ⌘3 would also pass if the router returned the key for
    // another digit.
    EXPECT_NE(*VaviPanelKey::commandNumber(2), *VaviPanelKey::commandNumber(3));
    // A key made from its case alone carries no number, which is reported as nullopt and not as 0.
    EXPECT_EQ(VaviPanelKey(K::up).number(), std::nullopt);
    // Fails as soon as a case is added or removed, a reminder to go through the table above as
    // well.
    EXPECT_EQ(kit::enumCount<VaviPanelKey::Case>(), 21u);
    // The enumerator ends in an underscore because delete is a C++ keyword; the name given out
    // must not show it.
    EXPECT_EQ(kit::enumName(N::delete_), u"delete"_s);
}

} // namespace
