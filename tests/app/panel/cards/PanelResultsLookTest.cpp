/*
 * Checks the mapping from a set of facts about the panel to what the results card says and shows.
 * Tests start from one browsing default, change a few facts through a callback, pass them to
 * PanelResultsLook::of and read the value it returns. No window or engine is involved, and no
 * state passes from one case to the next. Much of it is about rank: which fact wins when several
 * apply at once.
 */
#include "app/panel/cards/PanelResultsLook.h"

#include "core/analysis/search/VaviFilter.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using app::PanelResultsLook;
using namespace Qt::StringLiterals;
using vavi::VaviPanelMode;
using Facts = PanelResultsLook::Facts;

namespace {

// The locale is fixed because the count line groups its digits by it: 1234 must read 1,234
// whatever the machine is set to. The width of 760 is above the 700 at which pills gain symbols.
Facts browsing()
{
    return Facts{.cardWidth = 760, .locale = QLocale(QLocale::English, QLocale::UnitedStates)};
}

struct CountCase {
    const char *name;
    Facts facts;
    QString line;
};

// Each call changes a fresh copy of the defaults, so a case names only what differs. The callback
// runs before this returns, so the tests may capture loop variables by reference.
Facts with(std::function<void(Facts &)> change)
{
    Facts facts = browsing();
    change(facts);
    return facts;
}

class PanelCountLine : public ::testing::TestWithParam<CountCase> {};

TEST_P(PanelCountLine, TakesTheFirstThatApplies)
{
    const PanelResultsLook look = PanelResultsLook::of(GetParam().facts);
    EXPECT_EQ(look.countLine, GetParam().line);
    // The flag follows the notice alone: true for the first two cases, false for the other six,
    // even where the line comes from an action count or a stack.
    EXPECT_EQ(look.countIsNotice, GetParam().facts.notice.has_value());
}

// GoogleTest needs the suffix of each case to be unique and made of letters, digits or
// underscores, so a new case name has to keep to that.
INSTANTIATE_TEST_SUITE_P(
    BothModes, PanelCountLine,
    ::testing::Values(
        CountCase{"NoticeInBrowse", with([](Facts &f) {
                      // Three facts compete here. Without the notice the line would read "2
                      // picked", since a stack in turn outranks the number of results.
                      f.notice = u"Pinned"_s;
                      f.stacked = 2;
                      f.results = 5;
                  }),
                  u"Pinned"_s},
        CountCase{"NoticeInActions", with([](Facts &f) {
                      f.mode = VaviPanelMode::actions;
                      f.notice = u"Copied"_s;
                      f.actionCountText = u"12 actions"_s;
                  }),
                  u"Copied"_s},
        CountCase{"ActionCount", with([](Facts &f) {
                      // Four stacked copies are set as well, but in actions mode the action
                      // count's own text is taken first, exactly as it was passed in.
                      f.mode = VaviPanelMode::actions;
                      f.actionCountText = u"3 transforms"_s;
                      f.stacked = 4;
                  }),
                  u"3 transforms"_s},
        CountCase{"StackedWhateverTheResults", with([](Facts &f) {
                      f.stacked = 3;
                      f.results = 1234;
                  }),
                  u"3 picked"_s},
        CountCase{"ResultsCounted", with([](Facts &f) { f.results = 1234; }), u"1,234 copies"_s},
        CountCase{"ResultsUnderFilter", with([](Facts &f) {
                      // The filter chooses the noun: "images" here, "snippets" for code in the
                      // last case, and "copies" under the default. With zero results, search text
                      // turns the line into "No results"; without it, the zero is counted.
                      f.results = 2;
                      f.filter = vavi::VaviFilter::images;
                  }),
                  u"2 images"_s},
        CountCase{"SearchFindsNothing", with([](Facts &f) { f.searchText = u"yesterday"_s; }), u"No results"_s},
        CountCase{"NothingAtAll", with([](Facts &f) { f.filter = vavi::VaviFilter::code; }), u"0 snippets"_s}), testenv::caseName);

TEST(PanelBanner, ProblemOverPausedOverDeniedOverPendingAndNeverInActions)
{
    using B = PanelResultsLook::Banner;
    using A = vavi::VaviPasteboardAccess;
    const QString problem = u"The saved history couldn’t be opened with this Mac’s key."_s;
    struct Case {
        VaviPanelMode mode;
        bool paused;
        A access;
        bool pending;
        std::optional<QString> problem;
        B banner;
    };
    // Several rows set more than one reason to show the rank. The second is paused, denied and
    // pending and reads paused; the ninth adds a problem to the same three, and the problem wins.
    // The rows in actions mode give no banner whatever else is set, a problem included.
    const Case cases[] = {
        {VaviPanelMode::browse, false, A::allowed, false, {}, B::none},
        {VaviPanelMode::browse, true, A::denied, true, {}, B::paused},
        {VaviPanelMode::browse, false, A::denied, true, {}, B::denied},
        {VaviPanelMode::browse, false, A::ask, true, {}, B::pending},
        {VaviPanelMode::browse, false, A::notAsked, false, {}, B::none},
        {VaviPanelMode::actions, true, A::denied, true, {}, B::none},
        {VaviPanelMode::actions, false, A::allowed, true, {}, B::none},
        {VaviPanelMode::browse, false, A::allowed, false, problem, B::problem},
        {VaviPanelMode::browse, true, A::denied, true, problem, B::problem},
        {VaviPanelMode::actions, false, A::allowed, false, problem, B::none},
    };
    for (const Case &c : cases) {
        const PanelResultsLook look = PanelResultsLook::of(with([&](Facts &f) {
            f.mode = c.mode;
            f.paused = c.paused;
            f.access = c.access;
            f.pending = c.pending;
            f.problem = c.problem;
        }));
        EXPECT_EQ(look.banner, c.banner)
            << kit::enumName(c.mode).toStdString() << c.paused << c.pending << c.problem.has_value();
        // The title is empty exactly when there is no banner. Comparing the two booleans checks
        // this both ways, so a banner without words fails as surely as words without a banner.
        EXPECT_EQ(look.bannerTitle.isEmpty(), c.banner == B::none);
    }
    const PanelResultsLook denied = PanelResultsLook::of(with([](Facts &f) { f.access = A::denied; }));
    EXPECT_EQ(denied.bannerSymbol, u"nosign"_s);
    EXPECT_EQ(denied.bannerMessage, u"Allow it in the desktop’s settings."_s);
    // The problem banner says the engine's sentence and nothing else, as this desktop reads it.
    const PanelResultsLook failed = PanelResultsLook::of(with([&](Facts &f) { f.problem = problem; }));
    // The engine's sentence says "this Mac’s key", and the title must say "this computer’s key"
    // with the rest unchanged. The message stays empty because the title already carries the whole
    // sentence.
    EXPECT_EQ(failed.bannerTitle, u"The saved history couldn’t be opened with this computer’s key."_s);
    EXPECT_EQ(failed.bannerMessage, QString());
}

TEST(PanelMainArea, ChoosesAreaAndPreviewColumn)
{
    using M = PanelResultsLook::MainArea;
    using P = PanelResultsLook::PreviewColumn;
    struct Case {
        const char *name;
        VaviPanelMode mode;
        bool actionItem;
        qsizetype results;
        qsizetype stacked;
        bool selected;
        bool showsPreview;
        M area;
        P column;
    };
    // Actions mode shows its own area only when there is an action item; without one, rows two and
    // three fall back to results or empty as browsing would. A preview column needs the results
    // area and showsPreview. Given both, any stacked copies take the column, then a selected copy,
    // and otherwise it stays blank.
    const Case cases[] = {
        {"actions", VaviPanelMode::actions, true, 3, 0, true, true, M::actions, P::none},
        {"actions without item list results", VaviPanelMode::actions, false, 3, 0, true, true, M::results, P::copy},
        {"actions without item or results", VaviPanelMode::actions, false, 0, 0, false, true, M::empty, P::none},
        {"selected copy", VaviPanelMode::browse, false, 3, 0, true, true, M::results, P::copy},
        {"stack beats selection", VaviPanelMode::browse, false, 3, 2, true, true, M::results, P::stack},
        {"nothing selected stays blank", VaviPanelMode::browse, false, 3, 0, false, true, M::results, P::none},
        {"compact has no column", VaviPanelMode::browse, false, 3, 2, true, false, M::results, P::none},
        {"empty", VaviPanelMode::browse, false, 0, 2, false, true, M::empty, P::none},
    };
    for (const Case &c : cases) {
        const PanelResultsLook look = PanelResultsLook::of(with([&](Facts &f) {
            f.mode = c.mode;
            f.hasActionItem = c.actionItem;
            f.results = c.results;
            f.stacked = c.stacked;
            f.hasSelected = c.selected;
            f.showsPreview = c.showsPreview;
        }));
        EXPECT_EQ(look.mainArea, c.area) << c.name;
        EXPECT_EQ(look.previewColumn, c.column) << c.name;
    }
}

TEST(PanelPills, FiltersWithSymbolsFrom700AndCategoriesWithout)
{
    // One width lies below the limit of 700 and two above it. The titles, their order and the pill
    // that is on must be the same at all three.
    for (const double width : {600.0, 760.0, 980.0}) {
        const PanelResultsLook look = PanelResultsLook::of(with([&](Facts &f) {
            f.cardWidth = width;
            f.filter = vavi::VaviFilter::links;
        }));
        ASSERT_EQ(look.pills.size(), 8);
        QStringList titles, symbols, on;
        for (const PanelResultsLook::Pill &pill : look.pills) {
            titles.append(pill.title);
            symbols.append(pill.symbol);
            // Collecting keys rather than testing one pill means the comparison below also fails
            // when a second pill is on.
            if (pill.isOn)
                on.append(pill.key);
        }
        EXPECT_EQ(titles, (QStringList{u"All"_s, u"Pinned"_s, u"Text"_s, u"Links"_s, u"Images"_s, u"Files"_s,
                                       u"Colours"_s, u"Code"_s}));
        EXPECT_EQ(on, QStringList{u"links"_s});
        // Joining the symbols gives an empty string only if all eight are empty, so one comparison
        // covers them, and a stray symbol would appear in the failure.
        if (width < 700)
            EXPECT_EQ(symbols.join(QString()), QString()) << width;
        else
            EXPECT_EQ(symbols, (QStringList{u"square.grid.2x2"_s, u"pin"_s, u"text.alignleft"_s, u"link"_s,
                                            u"photo"_s, u"doc"_s, u"circle.lefthalf.filled"_s,
                                            u"chevron.left.forwardslash.chevron.right"_s}))
                << width;
    }

    // The card is 980 wide, well past 700, so the missing symbols here come from the mode and not
    // from the width.
    const PanelResultsLook acting = PanelResultsLook::of(with([](Facts &f) {
        f.mode = VaviPanelMode::actions;
        f.actionCategory = vavi::VaviActionCategory::transform;
        f.cardWidth = 980;
    }));
    QStringList titles;
    for (const PanelResultsLook::Pill &pill : acting.pills) {
        titles.append(pill.title);
        EXPECT_TRUE(pill.symbol.isEmpty());
        // Each pill's state is compared with its key, so transform must be on and the other four
        // off.
        EXPECT_EQ(pill.isOn, pill.key == u"transform"_s);
    }
    EXPECT_EQ(titles, (QStringList{u"All Actions"_s, u"Paste"_s, u"Transform"_s, u"Organise"_s, u"Share"_s}));
}

} // namespace
