/*
 * Gives panel states to PanelBarLook and checks what the bar then shows: the field text, the token
 * before it, the trailing control and the wording. The look is computed from a plain struct of
 * state, so these tests need neither a model nor an engine. Most rows of the table set up states
 * that compete for the same place and fix which one wins.
 */
#include "app/panel/cards/PanelBarLook.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using app::PanelBarLook;
using namespace Qt::StringLiterals;
using vavi::VaviPanelMode;
using vavi::VaviTimeWord;

namespace {

// Sets just what the chip is made from: the text gives its title and the kind its symbol.
vavi::VaviItem codeCopy()
{
    vavi::VaviItem item;
    item.kind = vavi::VaviKind::code;
    item.text = u"let x = 1"_s;
    return item;
}

// One row of the bar: the state, and the token and trailing control it shows.
struct BarCase {
    const char *name;
    VaviPanelMode mode;
    bool hasItem;
    std::optional<VaviTimeWord> timeWord;
    qsizetype stacked;
    bool paused;
    PanelBarLook::Token token;
    PanelBarLook::Trailing trailing;
};

class PanelBarLookTable : public ::testing::TestWithParam<BarCase> {};

TEST_P(PanelBarLookTable, ChoosesTokenAndTrailingControl)
{
    const BarCase &c = GetParam();
    // Both queries are filled in for every row, so the field text shows which one was picked.
    const PanelBarLook look = PanelBarLook::of({
        .mode = c.mode,
        .actionItem = c.hasItem ? std::optional(codeCopy()) : std::nullopt,
        .timeWord = c.timeWord,
        .query = u"invoice"_s,
        .actionQuery = u"upper"_s,
        .stacked = c.stacked,
        .paused = c.paused,
    });
    EXPECT_EQ(look.token, c.token);
    EXPECT_EQ(look.trailing, c.trailing);
    // The field shows the query of the mode; the browse query is kept while acting.
    EXPECT_EQ(look.fieldText, c.mode == VaviPanelMode::actions ? u"upper"_s : u"invoice"_s);
    // Title and symbol describe the copy, so they are checked only where the chip is shown.
    if (look.token == PanelBarLook::Token::chip) {
        EXPECT_EQ(look.chipTitle, u"let x = 1"_s);
        EXPECT_EQ(look.chipSymbol, u"chevron.left.forwardslash.chevron.right"_s);
    }
}

constexpr auto browse = VaviPanelMode::browse;
constexpr auto actions = VaviPanelMode::actions;
using T = PanelBarLook::Token;
using R = PanelBarLook::Trailing;

// The rows fix an order of precedence. While browsing, the trailing control is the stack if
// something is stacked, then pause, then apps: 2 stacked copies and a pause give the stack. While
// acting it stays the back control, even with 3 stacked and paused. The token is the chip if there
// is a copy, then the time word, then none; browsing ignores the copy.
INSTANTIATE_TEST_SUITE_P(
    States, PanelBarLookTable,
    ::testing::Values(
        BarCase{"BrowsePlain", browse, false, std::nullopt, 0, false, T::none, R::apps},
        BarCase{"BrowseTimeWord", browse, false, VaviTimeWord::today, 0, false, T::timeWord, R::apps},
        BarCase{"BrowsePaused", browse, false, std::nullopt, 0, true, T::none, R::pause},
        BarCase{"BrowseStackedBeatsPause", browse, false, VaviTimeWord::thisWeek, 2, true, T::timeWord, R::stack},
        // An action item left over from actions mode shows nothing while browsing.
        BarCase{"BrowseWithStaleItem", browse, true, std::nullopt, 0, false, T::none, R::apps},
        BarCase{"ActionsChipBeatsTimeWord", actions, true, VaviTimeWord::today, 3, true, T::chip, R::back},
        BarCase{"ActionsWithoutItemShowsTimeWord", actions, false, VaviTimeWord::lastWeek, 0, false, T::timeWord,
                R::back},
        BarCase{"ActionsBare", actions, false, std::nullopt, 1, false, T::none, R::back}), testenv::caseName);

TEST(PanelBarLook, TimeWordTokensAndPrompts)
{
    const std::pair<VaviTimeWord, QString> tokens[] = {
        {VaviTimeWord::today, u"Today"_s},         {VaviTimeWord::yesterday, u"Yesterday"_s},
        {VaviTimeWord::thisWeek, u"This week"_s},  {VaviTimeWord::lastWeek, u"Last week"_s},
        {VaviTimeWord::thisMonth, u"This month"_s},
    };
    for (const auto &[word, text] : tokens)
        EXPECT_EQ(PanelBarLook::tokenText(word), text);

    const std::pair<vavi::VaviFilter, QString> prompts[] = {
        {vavi::VaviFilter::all, u"Search your clipboard"_s}, {vavi::VaviFilter::images, u"Search images"_s},
        {vavi::VaviFilter::files, u"Search files"_s},        {vavi::VaviFilter::colours, u"Search colours"_s},
        {vavi::VaviFilter::code, u"Search code"_s},
    };
    for (const auto &[filter, prompt] : prompts) {
        EXPECT_EQ(PanelBarLook::promptFor(browse, filter), prompt);
        // While acting, the filter has no influence on the prompt.
        EXPECT_EQ(PanelBarLook::promptFor(actions, filter), u"Search actions"_s);
    }
    // Goes through the whole enum, so a filter missing from the table above still needs a prompt
    // of the same form.
    for (const vavi::VaviFilter filter : kit::allCases<vavi::VaviFilter>())
        EXPECT_TRUE(PanelBarLook::promptFor(browse, filter).startsWith(u"Search "_s));
}

TEST(PanelBarLook, StackPillCountsTheStackedCopies)
{
    // Fields left out keep their defaults, so the count alone makes this text.
    EXPECT_EQ(PanelBarLook::of({.stacked = 12}).stackText, u"Paste stack · 12"_s);
}

} // namespace
