#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/PanelPasteStack.h"
#include "core/models/panel/PanelSearchSession.h"
#include "tests/support/CaseName.h"
#include "tests/core/models/PanelRig.h"

#include <QMetaProperty>

#include <functional>

using namespace Qt::StringLiterals;
using namespace paneltest;

namespace {

TEST(VaviPanelModel, NewModelStartsWithItsDefaultsAndTheFirstCopySelected)
{
    PanelRig panel;
    panel.copied(u"older"_s, 60);
    panel.copied(u"newer"_s);
    VaviPanelModel &model = panel.make();

    EXPECT_EQ(panel.resultTexts(), (QStringList{u"newer"_s, u"older"_s}));
    EXPECT_EQ(panel.selectedText(), u"newer"_s);
    EXPECT_EQ(model.search().selectedIndex(), 0);
    EXPECT_TRUE(model.hasCopies());
    EXPECT_EQ(model.search().query(), QString());
    EXPECT_EQ(model.search().filter(), VaviFilter::all);
    EXPECT_FALSE(model.search().appFilter() || model.search().timeWord() || model.pasteStack().sequence() ||
                 model.notice() || model.actions().actionItem() || model.actions().selectedActionID() ||
                 model.actions().actionPreview() || model.target());
    EXPECT_TRUE(model.pasteStack().stack().ids.isEmpty());
    EXPECT_FALSE(model.noticeFades());
    EXPECT_EQ(model.noticeNumber(), 0);
    EXPECT_EQ(model.actions().mode(), VaviPanelModel::Mode::browse);
    EXPECT_EQ(model.actions().actionCategory(), VaviActionCategory::all);
    EXPECT_TRUE(model.actions().actions().isEmpty() && model.actions().allActions().isEmpty() &&
                model.languages().empty());
    EXPECT_EQ(model.pasteStack().settleDelay(), 0.35);
}

TEST(VaviPanelModel, AnEmptyHistoryHasNoResultsRowsOrSelection)
{
    PanelRig panel;
    VaviPanelModel &model = panel.make();
    EXPECT_TRUE(model.search().results().isEmpty());
    EXPECT_TRUE(model.search().rows().isEmpty());
    EXPECT_FALSE(model.search().selectedID());
    EXPECT_FALSE(model.search().selected());
    EXPECT_FALSE(model.hasCopies());
}

// Every published property announces each set, equal or not; the meta-objects of the model and
// its parts list them all.
TEST(VaviPanelModel, PublishesNineteenPropertiesBesideTheTwoLists)
{
    PanelRig panel;
    VaviPanelModel &model = panel.make();
    QStringList notifying;
    for (const QObject *published :
         std::initializer_list<const QObject *>{&model.search(), &model.pasteStack(), &model, &model.actions()}) {
        const QMetaObject &meta = *published->metaObject();
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            if (meta.property(i).hasNotifySignal())
                notifying.append(QString::fromLatin1(meta.property(i).name()));
        }
    }
    EXPECT_EQ(notifying, (QStringList{u"query"_s, u"filter"_s, u"appFilter"_s, u"timeWord"_s, u"results"_s,
                                      u"rows"_s, u"selectedID"_s, u"stack"_s, u"sequence"_s, u"notice"_s,
                                      u"noticeFades"_s, u"noticeNumber"_s, u"mode"_s, u"actionQuery"_s,
                                      u"actionCategory"_s, u"actions"_s, u"selectedActionID"_s, u"actionItem"_s,
                                      u"actionPreview"_s}));
}

// A setter of the search announces every write; only a different value searches again, and
// then the first copy is selected.
struct SearchSetter {
    const char *name;
    void (PanelSearchSession::*signal)();
    std::function<void(VaviPanelModel &)> sameValue;
    std::function<void(VaviPanelModel &)> otherValue;
    int searchesForOther;
};

class SearchSetters : public testing::TestWithParam<SearchSetter> {};

TEST_P(SearchSetters, AnEqualValueIsAnnouncedButNotSearchedAndANewOneSelectsTheFirst)
{
    const SearchSetter &setter = GetParam();
    PanelRig panel;
    panel.copied(u"invoice from yesterday"_s, 86400);
    panel.copied(u"second invoice"_s, 60, u"com.example.mail"_s);
    panel.copied(u"newest"_s);
    VaviPanelModel &model = panel.make();
    model.search().setSelectedID(model.search().results()[1].id);
    QSignalSpy announced(&model.search(), setter.signal);

    setter.sameValue(model);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(panel.searchCount(), 0);
    EXPECT_EQ(panel.selectedText(), u"second invoice"_s);

    setter.otherValue(model);
    EXPECT_GE(announced.count(), 2);
    EXPECT_EQ(panel.searchCount(), setter.searchesForOther);
    ASSERT_FALSE(model.search().results().isEmpty());
    EXPECT_EQ(model.search().selectedID(), model.search().results().constFirst().id);
}

INSTANTIATE_TEST_SUITE_P(
    VaviPanelModel, SearchSetters,
    testing::Values(
        SearchSetter{"filter", &PanelSearchSession::filterChanged,
                     [](VaviPanelModel &m) { m.search().setFilter(VaviFilter::all); },
                     [](VaviPanelModel &m) { m.search().setFilter(VaviFilter::text); }, 1},
        SearchSetter{"appFilter", &PanelSearchSession::appFilterChanged,
                     [](VaviPanelModel &m) { m.search().setAppFilter(std::nullopt); },
                     [](VaviPanelModel &m) { m.search().setAppFilter(u"com.example.mail"_s); }, 1},
        SearchSetter{"timeWord", &PanelSearchSession::timeWordChanged,
                     [](VaviPanelModel &m) { m.search().setTimeWord(std::nullopt); },
                     [](VaviPanelModel &m) { m.search().setTimeWord(VaviTimeWord::yesterday); }, 1},
        SearchSetter{"query", &PanelSearchSession::queryChanged,
                     [](VaviPanelModel &m) { m.search().setQuery(QString()); },
                     [](VaviPanelModel &m) { m.search().setQuery(u"invoice"_s); }, 1},
        // The token is set (one search), then the shortened query (another).
        SearchSetter{"queryWithTimeWord", &PanelSearchSession::queryChanged,
                     [](VaviPanelModel &m) { m.search().setQuery(QString()); },
                     [](VaviPanelModel &m) { m.search().setQuery(u"yesterday invoice"_s); }, 2}), testenv::caseName);

TEST(VaviPanelModel, ACopyCapturedWhileOpenIsListedAfterTheQueuedRefreshKeepingTheSelection)
{
    PanelRig panel;
    panel.copied(u"first"_s, 120);
    panel.copied(u"second"_s, 60);
    VaviPanelModel &model = panel.make();
    model.opened(std::nullopt);
    model.search().setSelectedID(model.search().results()[1].id);

    panel.copied(u"third"_s);
    // The engine announced the change before storing it: the model has not looked yet.
    EXPECT_EQ(panel.resultTexts(), (QStringList{u"second"_s, u"first"_s}));
    panel.settle();
    EXPECT_EQ(panel.resultTexts(), (QStringList{u"third"_s, u"second"_s, u"first"_s}));
    EXPECT_EQ(panel.selectedText(), u"first"_s);
    EXPECT_EQ(model.search().selectedIndex(), 2);
}

TEST(VaviPanelModel, RemovingTheSelectedCopyElsewhereSelectsTheFirst)
{
    PanelRig panel;
    panel.copied(u"first"_s, 120);
    panel.copied(u"second"_s, 60);
    panel.copied(u"third"_s);
    VaviPanelModel &model = panel.make();
    const QUuid middle = model.search().results()[1].id;
    model.search().setSelectedID(middle);

    panel.engine().edits().forget(middle);
    panel.settle();
    EXPECT_EQ(panel.resultTexts(), (QStringList{u"third"_s, u"first"_s}));
    EXPECT_EQ(panel.selectedText(), u"third"_s);
}

// The queued refreshes hold the model weakly: one still queued when the model goes never runs.
TEST(VaviPanelModel, ARefreshQueuedForAModelThatIsGoneDoesNothing)
{
    PanelRig panel;
    panel.make();
    panel.copied(u"copied just before the panel went"_s);
    panel.searches.reset();
    panel.model.reset();
    panel.settle();
    panel.copied(u"and one after"_s);
    panel.settle();
    EXPECT_EQ(panel.rig.historyTexts().size(), 2);
}

struct Opening {
    const char *name;
    bool remembersFilter;
};

class Openings : public testing::TestWithParam<Opening> {};

TEST_P(Openings, ResetOrKeepTheSearchAndAlwaysSelectTheFirst)
{
    const Opening &opening = GetParam();
    PanelRig panel;
    panel.engine().updateSettings([&](VaviSettings &settings) { settings.remembersFilter = opening.remembersFilter; });
    panel.copied(u"invoice one"_s, 600, u"com.example.mail"_s);
    panel.copied(u"invoice two"_s, 300, u"com.example.mail"_s);
    panel.copied(u"other"_s);
    VaviPanelModel &model = panel.make();
    model.search().setFilter(VaviFilter::text);
    model.search().setAppFilter(u"com.example.mail"_s);
    model.search().setQuery(u"today invoice"_s);
    ASSERT_EQ(panel.resultTexts(), (QStringList{u"invoice two"_s, u"invoice one"_s}));
    model.search().setSelectedID(model.search().results()[1].id);
    model.say(u"Copied"_s, VaviPanelModel::NoticeFade::fades);
    // A copy made just before the panel opens; nothing has told the engine yet.
    panel.rig.rig.copy(enginetest::textCopy(u"invoice three"_s, u"com.example.mail"_s));

    const VaviTargetApp target{.pid = 42, .bundleID = u"org.example.Editor"_s, .name = u"Editor"_s};
    model.opened(target);
    EXPECT_EQ(model.target(), target);
    EXPECT_FALSE(model.notice());
    EXPECT_TRUE(model.pasteStack().stack().ids.isEmpty());
    if (opening.remembersFilter) {
        EXPECT_EQ(model.search().query(), u"invoice"_s);
        EXPECT_EQ(model.search().timeWord(), VaviTimeWord::today);
        EXPECT_EQ(model.search().filter(), VaviFilter::text);
        EXPECT_EQ(model.search().appFilter(), u"com.example.mail"_s);
        EXPECT_EQ(panel.resultTexts(), (QStringList{u"invoice three"_s, u"invoice two"_s, u"invoice one"_s}));
    } else {
        EXPECT_EQ(model.search().query(), QString());
        EXPECT_FALSE(model.search().timeWord());
        EXPECT_EQ(model.search().filter(), VaviFilter::all);
        EXPECT_FALSE(model.search().appFilter());
        EXPECT_EQ(panel.resultTexts(),
                  (QStringList{u"invoice three"_s, u"other"_s, u"invoice two"_s, u"invoice one"_s}));
    }
    EXPECT_EQ(model.search().selectedIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(VaviPanelModel, Openings,
                         testing::Values(Opening{"forgetting", false}, Opening{"remembering", true}), testenv::caseName);

TEST(VaviPanelModel, OpeningInActionsModeReturnsToBrowseWithTheActionStateCleared)
{
    PanelRig panel;
    panel.copied(u"hello world"_s);
    VaviPanelModel &model = panel.make();
    model.openActions();
    model.actions().setActionQuery(u"upper"_s);
    ASSERT_EQ(model.actions().mode(), VaviPanelModel::Mode::actions);
    ASSERT_TRUE(model.actions().actionPreview());

    model.opened(std::nullopt);
    EXPECT_EQ(model.actions().mode(), VaviPanelModel::Mode::browse);
    EXPECT_FALSE(model.actions().actionItem() || model.actions().selectedActionID() || model.actions().actionPreview());
    EXPECT_TRUE(model.actions().actions().isEmpty() && model.actions().allActions().isEmpty());
    EXPECT_EQ(model.actions().actionQuery(), QString());
    EXPECT_EQ(model.actions().actionCategory(), VaviActionCategory::all);
}

// A fade clears only the notice it was started for, and only while that notice fades.
struct Fade {
    const char *name;
    VaviPanelModel::NoticeFade fade;
    int numberOffset; // from the number of the notice shown
    bool cleared;
};

class Fades : public testing::TestWithParam<Fade> {};

TEST_P(Fades, ClearOnlyTheCurrentFadingNotice)
{
    const Fade &fade = GetParam();
    PanelRig panel;
    VaviPanelModel &model = panel.make();
    model.say(u"First"_s, VaviPanelModel::NoticeFade::fades);
    model.say(u"Pinned"_s, fade.fade);
    ASSERT_EQ(model.noticeNumber(), 2);
    EXPECT_EQ(model.noticeFades(), fade.fade == VaviPanelModel::NoticeFade::fades);

    model.clearNotice(model.noticeNumber() + fade.numberOffset);
    EXPECT_EQ(model.notice().has_value(), !fade.cleared);
    EXPECT_EQ(model.noticeNumber(), 2);
    if (fade.cleared) {
        EXPECT_FALSE(model.noticeFades());
    }
}

INSTANTIATE_TEST_SUITE_P(VaviPanelModel, Fades,
                         testing::Values(Fade{"current", VaviPanelModel::NoticeFade::fades, 0, true},
                                         Fade{"stale", VaviPanelModel::NoticeFade::fades, -1, false},
                                         Fade{"future", VaviPanelModel::NoticeFade::fades, 1, false},
                                         Fade{"farFuture", VaviPanelModel::NoticeFade::fades, 1'000'000, false},
                                         Fade{"staying", VaviPanelModel::NoticeFade::stays, 0, false}), testenv::caseName);

} // namespace
