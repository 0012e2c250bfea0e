/*
 * Checks what an empty list tells the user, from the bare rule up to the drawn buttons. A table
 * first feeds plain facts to the static look function, with a counting callback standing in for
 * the search under All. The model is then set over a real panel model, where changes to the search
 * or the engine must show in its face without any further call. Last, the view is loaded over the
 * same rig and its buttons are clicked, with the results read back from the search session.
 */
#include "app/panel/list/PanelEmptyStateModel.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/models/panel/PanelSearchSession.h"
#include "core/texts/VaviPanelText.h"

#include "app/common/ViewText.h"
#include "tests/app/panel/EngineProblemRig.h"
#include "tests/core/models/PanelRig.h"
#include "tests/support/CaseName.h"

#include "tests/app/panel/PanelViewRig.h"


using namespace Qt::StringLiterals;
using namespace paneltest;
using app::PanelEmptyStateModel;
using Face = PanelEmptyStateModel::Face;

namespace {

// Together the rows fix which face wins: a query gives noMatch whatever else holds, then copies
// held give filter, then an engine problem gives problem, and only what is left gives firstRun.
TEST(PanelEmptyStateModel, TheFaceFollowsCopiesSearchAndFilters)
{
    const QString firstTitle = u"Your clipboard history starts here"_s;
    // The first run's sentence as this desktop shows it.
    const QString firstMessage = u"Copy anything, text, links, images, colours or code, and it shows up here. "
                                 u"It stays on this computer, encrypted."_s;
    const struct {
        const char *name;
        // Filled by position: whether copies are held, the query, the filter, whether an app
        // filter is on, and the engine's problem. Rows that stop after four values run without a
        // problem.
        PanelEmptyStateModel::Facts facts;
        Face face;
        QString symbol;
        // For the problem face the title is the engine's own sentence, worded for this desktop: a
        // sentence about "this Mac’s key" comes out as "this computer’s key".
        QString title;
        QString message;
        // True only where a query runs under a filter narrower than All, as in the images row.
        // Under All there is nothing left to widen.
        bool offersSearchAll;
    } cases[] = {
        {"nothing copied", {false, {}, VaviFilter::all, false}, Face::firstRun, u"list.clipboard"_s, firstTitle,
         firstMessage, false},
        {"nothing copied, any filter", {false, {}, VaviFilter::images, true}, Face::firstRun, u"list.clipboard"_s,
         firstTitle, firstMessage, false},
        {"nothing copied, a query", {false, u"cat"_s, VaviFilter::all, false}, Face::noMatch, u"magnifyingglass"_s,
         u"Nothing matches “cat”"_s, u"Try fewer words, or a time word like “last week”."_s, false},
        {"a time word alone", {true, u"yesterday"_s, VaviFilter::all, false}, Face::noMatch, u"magnifyingglass"_s,
         u"Nothing matches “yesterday”"_s, u"Try fewer words, or a time word like “last week”."_s, false},
        {"images", {true, u"cat"_s, VaviFilter::images, false}, Face::noMatch, u"magnifyingglass"_s,
         u"No images match “cat”"_s,
         u"Try All instead of Images, fewer words, or a time word like “last week”. Two text copies match in All."_s,
         true},
        {"markup in the query", {true, u"<b>x</b>"_s, VaviFilter::all, false}, Face::noMatch, u"magnifyingglass"_s,
         u"Nothing matches “<b>x</b>”"_s, u"Try fewer words, or a time word like “last week”."_s, false},
        {"no pins", {true, {}, VaviFilter::pinned, false}, Face::filter, u"pin"_s, u"No pins yet"_s,
         u"Press Ctrl+P on a copy to pin it. Pins never expire, and they show in Pellmar Corvel too."_s, false},
        {"an app filter", {true, {}, VaviFilter::code, true}, Face::filter,
         u"chevron.left.forwardslash.chevron.right"_s, u"Nothing here from this app"_s,
         VaviPanelText::emptyState(VaviFilter::code).message, false},
        // A problem of the engine stands in for the first run's welcome: copies are not kept.
        {"a problem, nothing held", {false, {}, VaviFilter::all, false, u"Not opened with this Mac’s key."_s},
         Face::problem, u"nosign"_s, u"Not opened with this computer’s key."_s, QString(), false},
        {"a problem, any filter", {false, {}, VaviFilter::images, false, u"Saving failed."_s}, Face::problem,
         u"nosign"_s, u"Saving failed."_s, QString(), false},
        // A search or copies held keep their own faces; the banner carries the problem there.
        {"a problem, a query", {false, u"cat"_s, VaviFilter::all, false, u"Saving failed."_s}, Face::noMatch,
         u"magnifyingglass"_s, u"Nothing matches “cat”"_s, u"Try fewer words, or a time word like “last week”."_s,
         false},
        {"a problem, copies held", {true, {}, VaviFilter::pinned, false, u"Saving failed."_s}, Face::filter, u"pin"_s,
         u"No pins yet"_s,
         u"Press Ctrl+P on a copy to pin it. Pins never expire, and they show in Pellmar Corvel too."_s, false},
    };
    for (const auto &test : cases) {
        int asked = 0;
        // The callback gives the counts by kind under All. It offers two text copies to each row,
        // so a row that should not mention them fails on its message or on the count of calls.
        const PanelEmptyStateModel::Look look = PanelEmptyStateModel::look(test.facts, [&] {
            ++asked;
            return QHash<VaviKind, qint64>{{VaviKind::text, 2}};
        });
        EXPECT_EQ(look.face, test.face) << test.name;
        EXPECT_EQ(look.symbol, test.symbol) << test.name;
        EXPECT_EQ(look.title, test.title) << test.name;
        EXPECT_EQ(look.message, test.message) << test.name;
        EXPECT_EQ(look.offersSearchAll, test.offersSearchAll) << test.name;
        // The search under All runs only where its counts are said.
        EXPECT_EQ(asked, test.offersSearchAll ? 1 : 0) << test.name;
    }
}

// The empty state over a real panel model, with or without copies.
struct EmptyRig {
    // Copies go in before the model is made. Both are under a couple of minutes old, so they
    // belong to today and a search for yesterday finds neither.
    explicit EmptyRig(bool withCopies)
    {
        if (withCopies) {
            panel.copied(u"invoice 42"_s, 60, u"app.mail"_s);
            panel.copied(u"invoice 43"_s, 30, u"app.mail"_s);
        }
        // This fills panel.model, which the next line and model() read, so it has to come first.
        panel.make();
        facts.setPanelModel(panel.model.get());
    }
    VaviPanelModel &model() { return *panel.model; }

    // Declared before facts so that it is destroyed after it: facts points at the model that panel
    // owns.
    PanelRig panel;
    PanelEmptyStateModel facts;
};

TEST(PanelEmptyStateModel, ButtonsWidenOrClearTheSearch)
{
    EmptyRig empty(false);
    // A filter alone does not bring up the filter face while no copy is held; the welcome stays
    // until a query is typed.
    empty.model().search().setFilter(VaviFilter::links);
    EXPECT_EQ(empty.facts.faceName(), u"firstRun"_s);
    empty.model().search().setQuery(u"cat"_s);
    EXPECT_EQ(empty.facts.faceName(), u"noMatch"_s);

    EmptyRig rig(true);
    VaviPanelModel &model = rig.model();
    // A time word alone finds nothing from yesterday: no match, and Clear Search removes it.
    model.search().setQuery(u"yesterday "_s);
    // The rest of this part means something only if the word was taken as a time word and not as
    // plain text, so the test stops here otherwise.
    ASSERT_EQ(model.search().timeWord(), VaviTimeWord::yesterday);
    EXPECT_TRUE(model.search().results().isEmpty());
    EXPECT_EQ(rig.facts.faceName(), u"noMatch"_s);
    // The query was typed with a trailing space, and the title quotes the word without it.
    EXPECT_EQ(rig.facts.title(), u"Nothing matches “yesterday”"_s);
    rig.facts.clearSearch();
    EXPECT_FALSE(model.search().timeWord());
    EXPECT_EQ(model.search().results().size(), 2);

    // Both copies are text, so "invoice" finds none under images but two under All. That is where
    // the count in the message comes from.
    model.search().setFilter(VaviFilter::images);
    model.search().setQuery(u"invoice"_s);
    EXPECT_EQ(rig.facts.faceName(), u"noMatch"_s);
    EXPECT_TRUE(rig.facts.offersSearchAll());
    EXPECT_TRUE(rig.facts.message().endsWith(u"Two text copies match in All."_s)) << rig.facts.message().toStdString();
    // Widening changes the filter and keeps the query, so the same word now finds both copies.
    rig.facts.searchAll();
    EXPECT_EQ(model.search().filter(), VaviFilter::all);
    EXPECT_EQ(model.search().query(), u"invoice"_s);
    EXPECT_EQ(model.search().results().size(), 2);

    // The query has to go first, or the face would be noMatch. Both copies come from app.mail, so
    // the filter on another app leaves the list empty.
    model.search().setQuery(QString());
    model.search().setFilter(VaviFilter::text);
    model.search().setAppFilter(u"app.elsewhere"_s);
    EXPECT_EQ(rig.facts.faceName(), u"filter"_s);
    EXPECT_EQ(rig.facts.title(), u"Nothing here from this app"_s);
    // The app filter changes only the title; the message is still the one of the text filter.
    EXPECT_EQ(rig.facts.message(), VaviPanelText::emptyState(VaviFilter::text).message);
    // Both the kind filter and the app filter are dropped, since either one left on could keep the
    // list empty.
    rig.facts.showAll();
    EXPECT_EQ(model.search().filter(), VaviFilter::all);
    EXPECT_FALSE(model.search().appFilter());
}

// Over an engine that has a problem and holds nothing, the empty state shows the problem where
// the welcome would be; once the problem clears, the welcome is back.
class PanelEmptyStateProblem : public ::testing::TestWithParam<problemtest::ProblemCase> {};

TEST_P(PanelEmptyStateProblem, ShowsTheEnginesProblemInsteadOfTheWelcome)
{
    problemtest::ProblemRig rig(GetParam());
    PanelEmptyStateModel facts;
    facts.setPanelModel(rig.model.get());
    // Makes sure the engine really is in the state of the case before the face is judged.
    ASSERT_EQ(rig.rig.engine->problem(), GetParam().problem());
    EXPECT_EQ(facts.faceName(), u"problem"_s);
    EXPECT_EQ(facts.title(), app::viewText(GetParam().problem()));
    EXPECT_EQ(facts.symbol(), u"nosign"_s);
    // A case without a way to clear its problem ends here.
    if (!GetParam().clear)
        return;
    ASSERT_TRUE(rig.clearProblem(GetParam()));
    // The panel model is not set again, so the face has to follow the engine by itself.
    EXPECT_EQ(facts.faceName(), u"firstRun"_s);
    EXPECT_EQ(facts.title(), u"Your clipboard history starts here"_s);
}

INSTANTIATE_TEST_SUITE_P(Engine, PanelEmptyStateProblem, ::testing::ValuesIn(problemtest::problemCases()),
                         testenv::caseName);

// Loads the view over an EmptyRig and finds its items by name. A test changes the search through
// the rig and calls settle before it looks at the view; click settles on its own.
class PanelEmptyStateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { panelview::PanelViewRig::useSoftware(); }

    void load(bool withCopies)
    {
        // The rig comes first because the view is handed a pointer to its model.
        rig = std::make_unique<EmptyRig>(withCopies);
        view.load(u"PanelEmptyState"_s, {{u"model"_s, QVariant::fromValue<QObject *>(&rig->model())}},
                  QSize(600, 420), panelview::Performs::no);
    }
    // Gives the first item of that name, or null when the view has none.
    QQuickItem *named(const QString &name) const
    {
        const QList<QQuickItem *> found = panelview::PanelViewRig::all(view.root.get(), name);
        return found.isEmpty() ? nullptr : found.constFirst();
    }
    // False for an item that does not exist as well as for one that is hidden, including one
    // hidden by its parent.
    bool shown(const QString &name) const { return named(name) && named(name)->isVisible(); }
    void click(const QString &name)
    {
        QQuickItem *item = named(name);
        // A failed assertion leaves only this helper; the calling test goes on to its next line.
        ASSERT_TRUE(item && item->isVisible()) << name.toStdString();
        view.click(item);
        view.settle();
    }
    void settle() { view.settle(); }

    // Declared before view, so the view is destroyed while the model it shows is still alive.
    std::unique_ptr<EmptyRig> rig;
    panelview::PanelViewRig view;
};

TEST_F(PanelEmptyStateTest, EachFaceShowsItsButtons)
{
    load(true);
    VaviPanelModel &model = rig->model();
    model.search().setFilter(VaviFilter::images);
    // Long enough to need wrapping, for the check below that the title keeps to two lines.
    model.search().setQuery(u"a long search that finds nothing at all, not under images and not anywhere else either"_s);
    settle();
    EXPECT_TRUE(shown(u"disc"_s));
    EXPECT_FALSE(shown(u"tile"_s));
    // The button shows although this query finds nothing under All either: the narrower filter is
    // what decides.
    EXPECT_TRUE(shown(u"searchAll"_s));
    EXPECT_TRUE(named(u"searchAll"_s)->property("primary").toBool());
    EXPECT_FALSE(named(u"clearSearch"_s)->property("primary").toBool());
    EXPECT_LE(named(u"title"_s)->property("lineCount").toInt(), 2);
    click(u"searchAll"_s);
    EXPECT_EQ(model.search().filter(), VaviFilter::all);
    EXPECT_FALSE(shown(u"searchAll"_s));
    // One button leads at a time: with Search All gone, Clear Search takes over as the primary
    // one.
    EXPECT_TRUE(named(u"clearSearch"_s)->property("primary").toBool());
    click(u"clearSearch"_s);
    EXPECT_TRUE(model.search().query().isEmpty());

    // No copy is pinned, so this filter empties the list without a query, and Show All replaces
    // Clear Search.
    model.search().setFilter(VaviFilter::pinned);
    settle();
    EXPECT_TRUE(shown(u"showAll"_s));
    EXPECT_FALSE(shown(u"clearSearch"_s));
    EXPECT_EQ(named(u"discSymbol"_s)->property("name").toString(), u"pin"_s);
    click(u"showAll"_s);
    EXPECT_EQ(model.search().filter(), VaviFilter::all);
}

TEST_F(PanelEmptyStateTest, TheFirstRunShowsTheTileAndTheThreeHints)
{
    load(false);
    EXPECT_TRUE(shown(u"tile"_s));
    EXPECT_FALSE(shown(u"buttons"_s));
    QStringList labels;
    for (QQuickItem *label : panelview::PanelViewRig::all(view.root.get(), u"hintLabel"_s))
        labels.append(label->property("text").toString());
    // Compared as a whole list, so a missing, extra or reordered hint fails too.
    EXPECT_EQ(labels, (QStringList{u"paste the first nine"_s, u"plain text"_s, u"actions"_s}));
}

} // namespace
