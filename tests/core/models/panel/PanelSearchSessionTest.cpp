/*
 * Checks when a panel search session searches again, when it rebuilds its rows, and where the
 * selection ends up. The rig joins a session to a real engine, gives it a clock the tests can
 * move, and counts the announcements of new results. The session keeps the history it has read, so
 * a test that adds copies after a search must call forgetHistory before a refresh can find them.
 * Tables cover the setters, the selection moves and the refreshes that rebuild only stale lists.
 * The single tests cover the kept history, time words, rows kept between keystrokes, and the order
 * in which changes are announced.
 */
#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/models/panel/PanelSearchSession.h"
#include "tests/core/models/PanelRig.h"
#include "tests/support/CaseName.h"

#include <QSignalSpy>

using namespace paneltest;

namespace {

// A search session over a real engine, on a clock of its own that starts at the engine's.
struct SearchRig {
    // The clock starts from the panel's, so panel has to be declared before now.
    SearchRig() : now(panel.rig.rig.clock->now())
    {
        // The lambda reads the member at each call, so assigning to now moves the session's time
        // without telling the session. A test then has to refresh or search to see the effect.
        session = std::make_unique<PanelSearchSession>(
            panel.engine(), [this] { return now; }, panel.calendar);
        // Held by pointer because the spy needs the session, which exists only from here on.
        searches = std::make_unique<QSignalSpy>(session.get(), &PanelSearchSession::resultsChanged);
    }
    QStringList resultTexts() const
    {
        QStringList texts;
        for (const VaviItem &item : session->results())
            texts.append(item.plainText());
        return texts;
    }

    // The session is declared after the engine and clock it uses, and the spy after the session,
    // so destruction runs from the spy back to the engine.
    PanelRig panel;
    kit::Date now;
    std::unique_ptr<PanelSearchSession> session;
    std::unique_ptr<QSignalSpy> searches;
};

// The signal is a member pointer, which lets one test body watch a different signal for each row.
// The same value means the one a new session starts with.
struct SetRow {
    const char *name;
    void (PanelSearchSession::*announce)();
    std::function<void(PanelSearchSession &)> setSame;
    std::function<void(PanelSearchSession &)> setOther;
};

class SearchSets : public testing::TestWithParam<SetRow> {};

// Every set is announced, also of an equal value, but only a change searches again.
TEST_P(SearchSets, AnnounceEveryWriteAndSearchOnlyOnAChange)
{
    const SetRow &row = GetParam();
    SearchRig rig;
    QSignalSpy announced(rig.session.get(), row.announce);
    // Writing the starting value must be announced but must not search: one announcement and no
    // results. The other value then brings the totals to two and one.
    row.setSame(*rig.session);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(rig.searches->count(), 0);
    row.setOther(*rig.session);
    EXPECT_EQ(announced.count(), 2);
    EXPECT_EQ(rig.searches->count(), 1);
}

// The starting values are an empty query, the filter for all kinds, no app and no time word. If
// one of these defaults changes, its first setter here becomes a real change and the row fails.
INSTANTIATE_TEST_SUITE_P(
    PanelSearchSessionTest, SearchSets,
    testing::Values(
        SetRow{"query", &PanelSearchSession::queryChanged, [](auto &s) { s.setQuery(QString()); },
               [](auto &s) { s.setQuery(u"x"_s); }},
        SetRow{"filter", &PanelSearchSession::filterChanged, [](auto &s) { s.setFilter(VaviFilter::all); },
               [](auto &s) { s.setFilter(VaviFilter::images); }},
        SetRow{"appFilter", &PanelSearchSession::appFilterChanged, [](auto &s) { s.setAppFilter(std::nullopt); },
               [](auto &s) { s.setAppFilter(u"com.example.mail"_s); }},
        SetRow{"timeWord", &PanelSearchSession::timeWordChanged, [](auto &s) { s.setTimeWord(std::nullopt); },
               [](auto &s) { s.setTimeWord(VaviTimeWord::today); }}),
    testenv::caseName);

// The owner must say when the engine changed: until then the session searches the copies it
// kept, which is what spares a keystroke reading the whole history again.
TEST(PanelSearchSessionTest, SearchesTheHistoryItKeptUntilToldToForgetIt)
{
    // The first refresh reads the history with one copy in it. The second copy reaches the engine
    // after that, so another refresh still finds only the first.
    SearchRig rig;
    rig.panel.copied(u"first"_s);
    rig.session->refresh(PanelKeepSelection::no);
    rig.panel.copied(u"second"_s);
    rig.session->refresh(PanelKeepSelection::no);
    EXPECT_EQ(rig.resultTexts(), QStringList{u"first"_s});

    // Forgetting only drops the kept copies; the refresh after it reads them again, newest first.
    rig.session->forgetHistory();
    rig.session->refresh(PanelKeepSelection::no);
    EXPECT_EQ(rig.resultTexts(), (QStringList{u"second"_s, u"first"_s}));
    EXPECT_EQ(rig.session->rowList()->rowCount(), rig.session->rows().size());
}

// Time words are measured against the session's clock, the one its rows are grouped by.
TEST(PanelSearchSessionTest, TimeWordsFollowTheClockItWasGiven)
{
    SearchRig rig;
    rig.panel.copied(u"made today"_s);
    // This is the session's first search, so it finds the copy made just before without being told
    // to forget anything.
    rig.session->setTimeWord(VaviTimeWord::today);
    EXPECT_EQ(rig.resultTexts(), QStringList{u"made today"_s});
    // Two days on, the same kept copy no longer counts as today. The history is not read again for
    // this; only the clock has changed.
    rig.now = rig.now.adding(2 * 86400);
    rig.session->refresh(PanelKeepSelection::no);
    EXPECT_TRUE(rig.session->results().isEmpty());
    // Captures the engine's time by value, so the session gets a fixed clock at the moment the
    // copy was made and the time word matches again.
    rig.session->setNow([made = rig.panel.rig.rig.clock->now()] { return made; });
    rig.session->refresh(PanelKeepSelection::no);
    EXPECT_EQ(rig.resultTexts(), QStringList{u"made today"_s});
}

// An empty selected means that no listed copy is selected, which differs from index 0.
struct SelectRow {
    const char *name;
    std::function<void(PanelSearchSession &)> act;
    std::optional<qsizetype> selected;
};

class SearchSelections : public testing::TestWithParam<SelectRow> {};

// Over three results, the first selected.
TEST_P(SearchSelections, StayWithinTheResults)
{
    SearchRig rig;
    for (const QString &text : {u"gamma"_s, u"beta"_s, u"alpha"_s})
        rig.panel.copied(text);
    rig.session->refresh(PanelKeepSelection::no);
    // The rows describe moves from the first result, so the test stops if the refresh did not
    // select it.
    ASSERT_EQ(rig.session->selectedIndex(), 0);
    GetParam().act(*rig.session);
    EXPECT_EQ(rig.session->selectedIndex(), GetParam().selected);
    // The index and the selected copy are asked for separately, so they are checked against each
    // other where there is a selection.
    if (const std::optional<qsizetype> index = rig.session->selectedIndex()) {
        EXPECT_EQ(rig.session->selected(), rig.session->results()[*index]);
    }
}

// Needs at least one result, because constLast must not be called on an empty list.
const auto selectLast = [](PanelSearchSession &s) { s.setSelectedID(s.results().constLast().id); };

// With three results the indexes run from 0 to 2. Moving by -1 from 0 stays at 0, moving by 1 from
// 2 stays at 2, and a request near 7 lands on 2.
INSTANTIATE_TEST_SUITE_P(
    PanelSearchSessionTest, SearchSelections,
    testing::Values(
        SelectRow{"down", [](auto &s) { s.moveSelection(1); }, 1},
        SelectRow{"upFromTheFirstStays", [](auto &s) { s.moveSelection(-1); }, 0},
        SelectRow{"downFromTheLastStays",
                  [](auto &s) {
                      selectLast(s);
                      s.moveSelection(1);
                  },
                  2},
        SelectRow{"upWithNothingSelectedTakesTheFirst",
                  [](auto &s) {
                      // With no selection there is no place to move from, so even a move up takes
                      // the first result.
                      s.setSelectedID(std::nullopt);
                      s.moveSelection(-1);
                  },
                  0},
        SelectRow{"anUnlistedCopyIsNoSelection", [](auto &s) { s.setSelectedID(QUuid::createUuid()); },
                  std::nullopt},
        SelectRow{"nearPastTheEndTakesTheLast", [](auto &s) { s.selectNear(7); }, 2},
        SelectRow{"aRefreshKeepsAListedCopy",
                  [](auto &s) {
                      selectLast(s);
                      s.refresh(PanelKeepSelection::yes);
                  },
                  2},
        SelectRow{"aRefreshStartsOver",
                  [](auto &s) {
                      selectLast(s);
                      s.refresh(PanelKeepSelection::no);
                  },
                  0},
        // The selected copy's place, once asked for, is asked for again in the new results.
        SelectRow{"aSearchMovesTheSelectedCopy",
                  [](auto &s) {
                      s.moveSelection(1);
                      // Asking here makes the session work out index 1 before the search. The
                      // query is then "beta", the middle copy's own text, which puts that copy at
                      // index 0; an index remembered from the old results would still say 1.
                      ASSERT_EQ(s.selectedIndex(), 1);
                      s.setQuery(s.selected()->plainText());
                  },
                  0}),
    testenv::caseName);

// A keystroke that finds what the one before found keeps the rows made of it, unless what
// they were made of besides has moved on, such as the day.
TEST(PanelSearchSessionTest, TypingOnToTheSameResultsKeepsTheRows)
{
    SearchRig rig;
    rig.panel.copied(u"invoice March"_s, 2 * 86400);
    rig.panel.copied(u"invoice April"_s);
    rig.session->setQuery(u"inv"_s);
    // This copy shares its data with the session's list, which is what the check for sharing below
    // relies on.
    const QList<VaviPanelRow> rows = rig.session->rows();
    QSignalSpy rowsChanged(rig.session.get(), &PanelSearchSession::rowsChanged);
    rig.searches->clear();
    rig.session->setQuery(u"invo"_s);
    EXPECT_EQ(rig.searches->count(), 1);
    EXPECT_EQ(rowsChanged.count(), 0);
    // Stricter than comparing contents: the session must still hold the very same list data, not
    // an equal list built anew.
    EXPECT_TRUE(rig.session->rows().isSharedWith(rows));

    // The copies found stay the same, but they are now a day older, and rows grouped by day have
    // to be made again for that alone.
    rig.now = rig.now.adding(86400);
    rig.session->setQuery(u"invoi"_s);
    EXPECT_EQ(rowsChanged.count(), 1);
    EXPECT_EQ(rig.resultTexts(), (QStringList{u"invoice April"_s, u"invoice March"_s}));
    EXPECT_NE(rig.session->rows(), rows);
}

// Whoever hears of new results finds the selection among them: a selection that has just
// dropped out of them reads as none, and the panel's preview would be torn down and built
// again for the copy selected a moment later.
TEST(PanelSearchSessionTest, NewResultsAreAnnouncedWithTheSelectionAmongThem)
{
    // Both texts match "c" and the newer one, cinema tickets, is selected. Typing "cl" drops it,
    // so the selection has to move to clipboard manager before anything is announced.
    SearchRig rig;
    rig.panel.copied(u"clipboard manager"_s, 60);
    rig.panel.copied(u"cinema tickets"_s);
    rig.session->setQuery(u"c"_s);
    ASSERT_EQ(rig.session->selected()->plainText(), u"cinema tickets"_s);

    QStringList heard;
    // Asks for the selection while the signal is being sent, as a listener would. A selection
    // updated too late would be logged as "none".
    const auto hear = [&](const char *what) {
        const std::optional<VaviItem> selected = rig.session->selected();
        heard.append(QString::fromLatin1(what) + u": "_s + (selected ? selected->plainText() : u"none"_s));
    };
    QObject::connect(rig.session.get(), &PanelSearchSession::resultsChanged, [&] { hear("results"); });
    QObject::connect(rig.session.get(), &PanelSearchSession::rowsChanged, [&] { hear("rows"); });
    QObject::connect(rig.session.get(), &PanelSearchSession::selectedIDChanged, [&] { hear("selection"); });
    rig.session->setQuery(u"cl"_s);
    // The order matters as well as the text: results, then rows, then selection, with the new
    // selection already readable at the first of them.
    EXPECT_EQ(heard, (QStringList{u"results: clipboard manager"_s, u"rows: clipboard manager"_s,
                                  u"selection: clipboard manager"_s}));
}

// The last flag tells whether the results must be announced once between the spy being cleared and
// the end of the refresh, or not at all.
struct StaleRow {
    const char *name;
    std::function<void(SearchRig &)> act;
    PanelSearchSession::Rebuild rebuild;
    bool searches;
};

class StaleRefreshes : public testing::TestWithParam<StaleRow> {};

// A refresh asked to rebuild only stale lists keeps them while what they were made of stands,
// and still starts the selection over; otherwise it finds what a full refresh finds.
TEST_P(StaleRefreshes, SearchAgainOnlyWhenTheListsCouldChange)
{
    const StaleRow &row = GetParam();
    SearchRig rig;
    rig.panel.copied(u"older"_s, 2 * 86400);
    rig.panel.copied(u"newer"_s);
    rig.session->refresh(PanelKeepSelection::no);
    // Moves the selection to index 1 of two, so that finding it at 0 afterwards shows the refresh
    // started it over even when the lists were kept.
    selectLast(*rig.session);
    // Cleared before act, so a change that announced results by itself would add to the refresh
    // and break the expected count of one.
    rig.searches->clear();
    row.act(rig);
    rig.session->refresh(PanelKeepSelection::no, row.rebuild);
    EXPECT_EQ(rig.searches->count(), row.searches ? 1 : 0);
    const VaviResults results = rig.session->results();
    const QList<VaviPanelRow> rows = rig.session->rows();
    EXPECT_EQ(rig.session->selectedIndex(), 0);

    // The lists copied above are compared with those of a further refresh, so a stale list wrongly
    // kept shows up as a difference.
    rig.session->refresh(PanelKeepSelection::no);
    EXPECT_EQ(results, rig.session->results());
    EXPECT_EQ(rows, rig.session->rows());
    EXPECT_EQ(rig.session->rowList()->rowCount(), rows.size());
}

using Rebuild = PanelSearchSession::Rebuild;

// The first two rows change nothing and differ only in what is asked for. The others each move one
// thing the lists depend on: the day, a pin, the kept history, the calendar or the query. The pin
// is toggled without forgetHistory, and the refresh still has to notice it.
INSTANTIATE_TEST_SUITE_P(
    PanelSearchSessionTest, StaleRefreshes,
    testing::Values(
        StaleRow{"nothingChanged", [](SearchRig &) {}, Rebuild::whenStale, false},
        StaleRow{"askedToRebuild", [](SearchRig &) {}, Rebuild::always, true},
        StaleRow{"theNextDay", [](SearchRig &r) { r.now = r.now.adding(86400); }, Rebuild::whenStale, true},
        StaleRow{"aPin",
                 [](SearchRig &r) { r.panel.engine().boards().togglePin(r.session->results().constLast()); },
                 Rebuild::whenStale, true},
        StaleRow{"theHistoryLetGo", [](SearchRig &r) { r.session->forgetHistory(); }, Rebuild::whenStale, true},
        StaleRow{"anotherCalendar",
                 [](SearchRig &r) {
                     // Changes both the time zone and the first day of the week, which can move
                     // the day and week borders that rows are grouped by.
                     r.session->setCalendar(Calendar{.timeZone = QTimeZone("Pacific/Kiritimati"),
                                                     .firstDayOfWeek = Qt::Sunday});
                 },
                 Rebuild::whenStale, true},
        StaleRow{"aSearchText",
                 [](SearchRig &r) {
                     r.session->setQuery(u"o"_s);
                     // Setting the query has already searched, so that announcement is dropped and
                     // only the refresh is counted. The refresh is expected to search again even
                     // so.
                     r.searches->clear();
                 },
                 Rebuild::whenStale, true}),
    testenv::caseName);

} // namespace
