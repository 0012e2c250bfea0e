/*
 * Checks what the panel model answers to key presses: while browsing copies, with the action list
 * open, and with no copies at all. The first two groups are tables whose rows each start from a
 * fresh FiveCopies, send a key through handle, compare the kind of effect that comes back and then
 * inspect the state left in the model. The effect is only half of the answer, since the notice,
 * selection, stack, filters and mode stay in the model and its parts. Smaller tests cover the
 * action count label, the wrapping step through categories and the effect chosen for a link.
 */
#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/PanelPasteStack.h"
#include "core/models/panel/PanelSearchSession.h"
#include "tests/support/CaseName.h"
#include "tests/core/models/PanelRig.h"

#include <functional>

using namespace paneltest;

namespace {

using Key = VaviPanelKey;
using KeyCase = VaviPanelKey::Case;
using EffectCase = VaviPanelEffect::Case;

// Five text copies, "one" the oldest and "five" the newest, listed newest first.
struct FiveCopies {
    // The copies are made before the model is built and opened, so a test starts on a complete
    // list with "five" on top and selected. Rows that prepare nothing rely on that selection.
    FiveCopies()
    {
        panel.usePaster();
        for (const QString &text : {u"one"_s, u"two"_s, u"three"_s, u"four"_s, u"five"_s}) {
            panel.copied(text, 0, u"com.example.mail"_s);
            // Moving the clock on after each copy gives the five different times, so newest first
            // is a definite order and not a tie.
            panel.rig.rig.clock->advance(1);
        }
        panel.make().opened(VaviTargetApp{.pid = 42, .bundleID = std::nullopt, .name = u"Editor"_s});
    }
    VaviPanelModel &model() { return *panel.model; }
    // Looks through the current results only. A text that the search or a filter hides leaves the
    // selection as it was and reports no failure, so select before narrowing the list.
    void select(const QString &text)
    {
        for (const VaviItem &item : model().search().results()) {
            if (item.text == text)
                model().search().setSelectedID(item.id);
        }
    }

    PanelRig panel;
};

// One row of the browse table. The effect is compared by kind alone, so whatever else matters,
// such as the text written or the copy now selected, has to be asserted in check.
struct BrowseKey {
    const char *name;
    // Runs on a model that is already open, just before the key, and may itself send keys or
    // change settings.
    std::function<void(FiveCopies &)> before;
    Key key;
    EffectCase effect;
    std::function<void(FiveCopies &)> check;
};

class BrowseKeys : public testing::TestWithParam<BrowseKey> {};

TEST_P(BrowseKeys, AnswerWithTheirEffectAndState)
{
    const BrowseKey &test = GetParam();
    FiveCopies five;
    test.before(five);
    // A notice is set after the row's preparation, so each key meets one on display. A row
    // expecting nullopt thus proves that the key cleared it, and a row expecting "Unpinned" that
    // the key replaced it.
    five.model().say(u"Showing"_s, VaviPanelModel::NoticeFade::fades);
    const VaviPanelEffect effect = five.panel.effectOf([&] { return five.model().handle(test.key); });
    EXPECT_EQ(effect.kind(), test.effect) << kit::enumName(effect.kind()).toStdString();
    test.check(five);
}

const auto nothing = [](FiveCopies &) {};
// Builds a check for the selected text. The text is captured by value because the check runs long
// after the table's temporary strings are gone.
const auto selected = [](const QString &text) {
    return [text](FiveCopies &five) { EXPECT_EQ(five.panel.selectedText(), text); };
};
// Builds a check for the notice, where nullopt stands for no notice at all.
const auto noticeIs = [](std::optional<QString> text) {
    return [text](FiveCopies &five) { EXPECT_EQ(five.model().notice(), text); };
};

// Moving down stops at the last row, whereas Tab wraps round the filters. Deleting a copy selects
// the next older one, so "three" gives way to "two"; the last row has nothing below it, so
// deleting "one" selects "two" above it. Rows that expect none from Command-O or Command-S show
// that a text copy gives those keys nothing to do.
INSTANTIATE_TEST_SUITE_P(
    VaviPanelModel, BrowseKeys,
    testing::Values(
        // Every key clears the notice, even one that does nothing.
        BrowseKey{"commandReturnClearsTheNotice", nothing, Key(KeyCase::commandReturn), EffectCase::none,
                  noticeIs(std::nullopt)},
        BrowseKey{"upWithNothingSelected", [](FiveCopies &f) { f.model().search().setSelectedID(std::nullopt); },
                  Key(KeyCase::up), EffectCase::none, selected(u"five"_s)},
        BrowseKey{"downOnTheLast", [](FiveCopies &f) { f.select(u"one"_s); }, Key(KeyCase::down), EffectCase::none,
                  selected(u"one"_s)},
        BrowseKey{"shiftDownOnTheLastStacksItOnce", [](FiveCopies &f) { f.select(u"one"_s); },
                  Key(KeyCase::shiftDown), EffectCase::none,
                  [](FiveCopies &f) {
                      // Shift-Down stacks both the copy it leaves and the copy it lands on. On the
                      // last row these are the same copy, so the stack must hold one id and not
                      // two.
                      EXPECT_EQ(f.model().pasteStack().stack().ids.size(), 1);
                      EXPECT_EQ(f.panel.selectedText(), u"one"_s);
                  }},
        BrowseKey{"escapeWithOnlyAnAppFilterCloses",
                  [](FiveCopies &f) { f.model().search().setAppFilter(u"com.example.mail"_s); }, Key(KeyCase::escape),
                  EffectCase::close, [](FiveCopies &f) { EXPECT_EQ(f.model().search().appFilter(), u"com.example.mail"_s); }},
        BrowseKey{"escapeClearsTheSearch", [](FiveCopies &f) { f.model().search().setQuery(u"today t"_s); },
                  Key(KeyCase::escape), EffectCase::none,
                  [](FiveCopies &f) {
                      // Setting "today t" had already split it into the time word today and the
                      // query "t". A single Escape has to remove both, and the panel stays open
                      // because there was something to clear.
                      EXPECT_EQ(f.model().search().query(), QString());
                      EXPECT_FALSE(f.model().search().timeWord());
                  }},
        BrowseKey{"deleteOnEmptyDropsTheTokenFirst",
                  [](FiveCopies &f) {
                      // Both tokens are set while the query is empty, so the key has two things it
                      // could remove and the order becomes visible.
                      f.model().search().setAppFilter(u"com.example.mail"_s);
                      f.model().search().setTimeWord(VaviTimeWord::today);
                  },
                  Key(KeyCase::deleteOnEmpty), EffectCase::none,
                  [](FiveCopies &f) {
                      EXPECT_FALSE(f.model().search().timeWord());
                      EXPECT_TRUE(f.model().search().appFilter());
                      // The first press took the time word and left the app filter. Only this
                      // second press takes the app filter, so one press never drops both.
                      f.model().handle(Key(KeyCase::deleteOnEmpty));
                      EXPECT_FALSE(f.model().search().appFilter());
                  }},
        BrowseKey{"tabOnCodeGivesAll", [](FiveCopies &f) { f.model().search().setFilter(VaviFilter::code); }, Key(KeyCase::tab),
                  EffectCase::none, [](FiveCopies &f) { EXPECT_EQ(f.model().search().filter(), VaviFilter::all); }},
        BrowseKey{"shiftTabOnAllGivesCode", nothing, Key(KeyCase::shiftTab), EffectCase::none,
                  [](FiveCopies &f) { EXPECT_EQ(f.model().search().filter(), VaviFilter::code); }},
        BrowseKey{"commandNumberBeyondTheResults", [](FiveCopies &f) { f.model().search().setQuery(u"t"_s); },
                  *Key::commandNumber(9), EffectCase::none, [](FiveCopies &f) { EXPECT_TRUE(f.panel.typer->typed.isEmpty()); }},
        BrowseKey{"commandOneWhateverIsSelected", [](FiveCopies &f) { f.select(u"two"_s); }, *Key::commandNumber(1),
                  EffectCase::close,
                  [](FiveCopies &f) {
                      // The number counts rows from the top of the results: 1 means "five" even
                      // though "two" is selected.
                      EXPECT_EQ(f.panel.rig.rig.pasteboard->writes().constLast().payload.text, u"five"_s);
                  }},
        BrowseKey{"commandOnATextCopy", nothing, Key(KeyCase::commandO), EffectCase::none, nothing},
        BrowseKey{"commandSOnATextCopy", nothing, Key(KeyCase::commandS), EffectCase::none, nothing},
        BrowseKey{"spaceOnATextCopy", nothing, Key(KeyCase::space), EffectCase::quickLook, nothing},
        BrowseKey{"commandPPins", nothing, Key(KeyCase::commandP), EffectCase::none,
                  noticeIs(u"Pinned, and in Pellmar Corvel too"_s)},
        BrowseKey{"commandPUnpins",
                  [](FiveCopies &f) { f.panel.engine().boards().togglePin(*f.model().search().selected()); }, Key(KeyCase::commandP),
                  EffectCase::none, noticeIs(u"Unpinned"_s)},
        // The engine moves the copy to the top; the selection goes with it.
        BrowseKey{"commandCOnTheThird", [](FiveCopies &f) { f.select(u"three"_s); }, Key(KeyCase::commandC),
                  EffectCase::copied,
                  [](FiveCopies &f) {
                      EXPECT_EQ(f.panel.selectedText(), u"three"_s);
                      // The copy is found by its new place at the top, while the check above it
                      // shows that the selection followed the copy instead of staying on the third
                      // row.
                      EXPECT_EQ(f.model().search().results().constFirst().text, u"three"_s);
                      EXPECT_EQ(f.model().notice(), u"Copied"_s);
                      EXPECT_TRUE(f.model().noticeFades());
                  }},
        BrowseKey{"deletingTheLast", [](FiveCopies &f) { f.select(u"one"_s); }, Key(KeyCase::commandDelete),
                  EffectCase::none, selected(u"two"_s)},
        BrowseKey{"deletingTheThird", [](FiveCopies &f) { f.select(u"three"_s); }, Key(KeyCase::commandDelete),
                  EffectCase::none, selected(u"two"_s)},
        BrowseKey{"returnWithAStackPastesTheStack",
                  [](FiveCopies &f) {
                      // With commas the stack goes out as one joined text. In the one-per-paste
                      // mode this key would send only the first stacked copy and leave a sequence
                      // running.
                      f.panel.engine().updateSettings(
                          [](VaviSettings &s) { s.panel.stackMode = VaviStackMode::commas; });
                      f.select(u"four"_s);
                      // One Shift-Down from "four" stacks "four" and then "three", which is why
                      // two copies appear in the result after a single key.
                      f.model().handle(Key(KeyCase::shiftDown));
                      // The selection is moved to a copy outside the stack, to show that a filled
                      // stack wins over the selected copy.
                      f.select(u"one"_s);
                  },
                  Key(KeyCase::shiftReturn), EffectCase::close,
                  [](FiveCopies &f) {
                      // The copies are joined in the order they were stacked, and "one" is absent
                      // although it was selected.
                      EXPECT_EQ(f.panel.rig.rig.pasteboard->writes().constLast().payload.text, u"four, three"_s);
                      EXPECT_TRUE(f.model().pasteStack().stack().ids.isEmpty());
                  }},
        BrowseKey{"commandKOpensActions", nothing, Key(KeyCase::commandK), EffectCase::none,
                  [](FiveCopies &f) { EXPECT_EQ(f.model().actions().mode(), VaviPanelModel::Mode::actions); }}), testenv::caseName);

// One row of the action list table. It adds the mode expected afterwards, because a key may leave
// the list open, as Command-S on a text does, or return to browsing without closing the panel.
struct ActionKey {
    const char *name;
    std::function<void(FiveCopies &)> before;
    Key key;
    EffectCase effect;
    VaviPanelModel::Mode mode;
    std::function<void(FiveCopies &)> check;
};

class ActionKeys : public testing::TestWithParam<ActionKey> {};

TEST_P(ActionKeys, AnswerWithTheirEffectAndMode)
{
    const ActionKey &test = GetParam();
    FiveCopies five;
    // The list has to be open before the row's preparation, since that sets the query, category or
    // selected action of the open list.
    five.model().openActions();
    test.before(five);
    const VaviPanelEffect effect = five.panel.effectOf([&] { return five.model().handle(test.key); });
    EXPECT_EQ(effect.kind(), test.effect) << kit::enumName(effect.kind()).toStdString();
    EXPECT_EQ(five.model().actions().mode(), test.mode);
    test.check(five);
}

// A key that finds nothing to run leaves the list open: the query "zebra" matches no action, and a
// forgotten copy gives Return nothing to work on. On a transform, Return pastes the result and
// closes the panel, while Command-Return keeps the result as a copy and goes back to browsing.
INSTANTIATE_TEST_SUITE_P(
    VaviPanelModel, ActionKeys,
    testing::Values(
        ActionKey{"returnOnAnEmptyList", [](FiveCopies &f) { f.model().actions().setActionQuery(u"zebra"_s); },
                  Key(KeyCase::returnKey), EffectCase::none, VaviPanelModel::Mode::actions, nothing},
        ActionKey{"escapeReturnsToBrowse", nothing, Key(KeyCase::escape), EffectCase::none,
                  VaviPanelModel::Mode::browse, nothing},
        ActionKey{"commandSOnText", nothing, Key(KeyCase::commandS), EffectCase::none,
                  VaviPanelModel::Mode::actions, nothing},
        ActionKey{"tabOnShareGivesAll",
                  [](FiveCopies &f) { f.model().actions().setActionCategory(VaviActionCategory::share); }, Key(KeyCase::tab),
                  EffectCase::none, VaviPanelModel::Mode::actions,
                  [](FiveCopies &f) { EXPECT_EQ(f.model().actions().actionCategory(), VaviActionCategory::all); }},
        ActionKey{"downMovesTheSelectedAction", nothing, Key(KeyCase::down), EffectCase::none,
                  VaviPanelModel::Mode::actions,
                  [](FiveCopies &f) { EXPECT_EQ(f.model().actions().selectedActionID(), f.model().actions().actions()[1].id()); }},
        ActionKey{"commandReturnOnATransformSavesAndSelects",
                  [](FiveCopies &f) { f.model().actions().setSelectedActionID(u"transform.uppercase"_s); },
                  Key(KeyCase::commandReturn), EffectCase::none, VaviPanelModel::Mode::browse,
                  [](FiveCopies &f) {
                      // The action list was opened on "five", so the uppercase transform yields
                      // "FIVE". It is stored as a copy of its own, and the selection moves to it
                      // from "five".
                      EXPECT_EQ(f.panel.selectedText(), u"FIVE"_s);
                      EXPECT_EQ(f.model().notice(), u"Saved as a new copy"_s);
                  }},
        ActionKey{"returnOnATransformPastesItsResult",
                  [](FiveCopies &f) { f.model().actions().setSelectedActionID(u"transform.uppercase"_s); },
                  Key(KeyCase::returnKey), EffectCase::close, VaviPanelModel::Mode::browse,
                  [](FiveCopies &f) {
                      EXPECT_EQ(f.panel.rig.rig.pasteboard->writes().constLast().payload.text, u"FIVE"_s);
                  }},
        ActionKey{"commandYOnText", nothing, Key(KeyCase::commandY), EffectCase::quickLook,
                  VaviPanelModel::Mode::browse, nothing},
        ActionKey{"aVanishedCopyKeepsTheMode",
                  [](FiveCopies &f) { f.panel.engine().edits().forget(f.model().actions().actionItem()->id); },
                  Key(KeyCase::returnKey), EffectCase::none, VaviPanelModel::Mode::actions, nothing}), testenv::caseName);

// The category picks the noun of the label and the count picks singular or plural: 1 gives "1
// transform", while 0 takes the plural "0 transforms". Under the category all the same empty list
// reads "0 actions".
TEST(VaviPanelModel, ActionCountLabelCountsActionsOrTransforms)
{
    FiveCopies five;
    VaviPanelModel &model = five.model();
    model.openActions();
    model.actions().setActionQuery(u"uppercase"_s);
    model.actions().setActionCategory(VaviActionCategory::transform);
    EXPECT_EQ(model.actions().countLabel(), u"1 transform"_s);
    model.actions().setActionQuery(u"zebra"_s);
    EXPECT_EQ(model.actions().countLabel(), u"0 transforms"_s);
    model.actions().setActionCategory(VaviActionCategory::all);
    EXPECT_EQ(model.actions().countLabel(), u"0 actions"_s);
}

// The step follows the order of the list it is given, in which all comes first and share last.
// Forward from share therefore gives all, and backward from all gives share; between the ends,
// paste is followed by transform.
TEST(VaviPanelModel, StepWrapsAtBothEnds)
{
    const auto categories = kit::allCases<VaviActionCategory>();
    EXPECT_EQ(VaviPanelModel::step(VaviActionCategory::share, categories, 1), VaviActionCategory::all);
    EXPECT_EQ(VaviPanelModel::step(VaviActionCategory::all, categories, -1), VaviActionCategory::share);
    EXPECT_EQ(VaviPanelModel::step(VaviActionCategory::paste, categories, 1), VaviActionCategory::transform);
}

// Only web and mail addresses open; a file link is shown, not run; anything else does nothing.
struct Link {
    const char *name;
    VaviKind kind;
    std::optional<QString> text;
    EffectCase effect;
};

class Links : public testing::TestWithParam<Link> {};

// The choice rests on the item's kind and text, with no panel or engine involved. A web address
// held by a text copy gives none, so the kind has to be link before the address counts, and a file
// copy gives reveal even when it has no text.
TEST_P(Links, OpenOnlyWhatIsSafeToOpen)
{
    VaviItem item;
    item.kind = GetParam().kind;
    item.text = GetParam().text;
    EXPECT_EQ(VaviPanelModel::openLink(item).kind(), GetParam().effect);
}

INSTANTIATE_TEST_SUITE_P(
    VaviPanelModel, Links,
    testing::Values(Link{"https", VaviKind::link, u"https://example.com/a"_s, EffectCase::open},
                    Link{"mailto", VaviKind::link, u"mailto:someone@example.com"_s, EffectCase::open},
                    Link{"javascript", VaviKind::link, u"javascript:alert(1)"_s, EffectCase::none},
                    Link{"desktopFile", VaviKind::link, u"file:///usr/share/applications/x.desktop"_s,
                         EffectCase::reveal},
                    Link{"customScheme", VaviKind::link, u"steam://run/1"_s, EffectCase::none},
                    Link{"unparsable", VaviKind::link, u"http://exa mple.com/%zz"_s, EffectCase::none},
                    Link{"textCopy", VaviKind::text, u"https://example.com"_s, EffectCase::none},
                    Link{"fileWithoutPaths", VaviKind::file, std::nullopt, EffectCase::reveal}), testenv::caseName);

} // namespace

namespace {

// With no copy at all nothing can be selected: every key but Escape (which closes an empty
// search) answers none and changes nothing.
TEST(VaviPanelModel, KeysWithoutASelectionDoNothing)
{
    PanelRig panel;
    panel.usePaster();
    VaviPanelModel &model = panel.make();
    model.opened(std::nullopt);
    // Going through all cases of the enum means that a key added later is tested here without a
    // new row. One model serves the whole loop, so state left by one key would also show up under
    // the next.
    for (const KeyCase kind : kit::allCases<KeyCase>()) {
        // These two step the kind filter, which needs no selected copy, so the rule tested here
        // does not fit them.
        if (kind == KeyCase::tab || kind == KeyCase::shiftTab)
            continue;
        // Two of the keys carry a value. The number is given as 1, the first row, which does not
        // exist here, and the click gets a null id that belongs to no copy.
        const Key key = kind == KeyCase::commandNumber ? *Key::commandNumber(1)
                        : kind == KeyCase::commandClick ? Key::commandClick(QUuid())
                                                         : Key(kind);
        const EffectCase expected = kind == KeyCase::escape ? EffectCase::close : EffectCase::none;
        EXPECT_EQ(model.handle(key).kind(), expected) << kit::enumName(kind).toStdString();
        // A click acts on the id it carries and not on the selection, so its stack is emptied
        // before the checks. An id left there would fail the stack check below and go on into the
        // later keys.
        if (kind == KeyCase::commandClick)
            model.pasteStack().clear();
        EXPECT_EQ(model.actions().mode(), VaviPanelModel::Mode::browse);
        // None of the three may hold a value: no selection appears, no notice is shown and no
        // paste sequence starts.
        EXPECT_FALSE(model.search().selectedID() || model.notice() || model.pasteStack().sequence());
        EXPECT_TRUE(model.pasteStack().stack().ids.isEmpty());
    }
    EXPECT_TRUE(panel.rig.rig.pasteboard->writes().isEmpty());
    // Running an action directly, past the key handling, must also cope with there being no copy
    // to act on.
    EXPECT_EQ(model.actions().run(VaviPanelAction::Kind(VaviPanelAction::Kind::Case::paste), VaviPanelModel::SaveAsCopy::no),
              VaviPanelEffect::none());
}

} // namespace
