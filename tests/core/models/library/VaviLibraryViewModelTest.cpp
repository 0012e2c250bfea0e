/*
 * Checks what the library's view model lists, counts and selects for each kind of section, query
 * and sort. The tests put a model over a fixture's engine, pick a section and compare the items
 * with literal texts; the sort is set in the engine's settings before the model is built. The
 * model answers its own setters at once but queues a refresh when the engine changes, so tests
 * that edit the engine call settle() before they look. The same items and applications are also
 * read through the two list models that views use.
 */
#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/models/library/VaviLibraryAppList.h"
#include "core/models/library/VaviLibraryItemList.h"
#include "tests/core/models/LibraryFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace vavi;
using namespace librarytest;

namespace {

using Section = VaviLibrarySection;

TEST(VaviLibrarySectionTest, OnlyTheOwnPayloadDecidesEqualityAndHash)
{
    const QUuid board = QUuid::fromString(u"{00000000-0000-4000-8000-0000000000AA}"_s);
    // The application id has no meaning for the section all, so setting it must alter neither
    // equality nor hash. Were the hashes to differ for equal sections, lookups in a QHash or QSet
    // would miss.
    Section all = Section::all();
    all.appID = u"stray"_s;
    EXPECT_EQ(all, Section::all());
    EXPECT_EQ(qHash(all), qHash(Section::all()));
    EXPECT_NE(Section::all(), Section::today());
    EXPECT_NE(Section::kind(VaviFilter::code), Section::kind(VaviFilter::text));
    EXPECT_EQ(Section::pinboard(board), Section::pinboard(board));
    EXPECT_NE(Section::app(u"a"_s), Section::app(u"b"_s));
    // board() gives an id for a pinboard section and nothing for an application one.
    EXPECT_EQ(Section::pinboard(board).board(), board);
    EXPECT_EQ(Section::app(u"a"_s).board(), std::nullopt);
}

TEST(VaviLibraryViewModelTest, AnEmptyEngineListsAndCountsNothing)
{
    LibraryRig lib;
    const auto model = lib.viewModel();
    EXPECT_TRUE(model->items().isEmpty());
    EXPECT_TRUE(model->groups().isEmpty());
    EXPECT_EQ(model->selectedID(), std::nullopt);
    // Counts made by default stand for an empty history.
    EXPECT_EQ(model->counts(), VaviLibraryCounts{});
    EXPECT_EQ(model->subtitle(), u"0 copies · 0 today"_s);
    // The subtitle depends on the section: pinned talks of pins where all gives the total and
    // today's share.
    model->setSection(Section::pinned());
    EXPECT_EQ(model->subtitle(), u"0 pins, shared with Pellmar Corvel"_s);
}

TEST(VaviLibraryViewModelTest, CountsEveryCopyByDayKindBoardAndApplication)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    const VaviLibraryCounts &counts = model->counts();
    // Equals the sum of the kinds below, 7 + 2 + 1 + 1 + 1 + 2, as each copy counts for one kind.
    EXPECT_EQ(counts.all, 14);
    EXPECT_EQ(counts.today, 5); // the copy at midnight and the one from tomorrow included
    EXPECT_EQ(counts.pinned, 2);
    // Rich text counts as text, code only as code.
    const std::map<VaviFilter, qint64> kinds{{VaviFilter::text, 7},   {VaviFilter::links, 2},   {VaviFilter::images, 1},
                                             {VaviFilter::files, 1},  {VaviFilter::colours, 1}, {VaviFilter::code, 2}};
    EXPECT_EQ(counts.kinds, kinds);
    // The board's id of a vanished copy is not counted.
    EXPECT_EQ(counts.pinboards, (QHash<QUuid, qint64>{{f.work.id, 3}, {f.home.id, 1}}));
    // The two applications add up to six of the fourteen copies; the others have no entry here.
    EXPECT_EQ(counts.apps, (QList<VaviLibraryApp>{{u"org.editor"_s, u"Editor"_s, 4}, {u"org.writer"_s, u"Writer"_s, 2}}));
}

struct SectionCase {
    const char *name;
    // Takes the fixture because a board's id is not known until the fixture exists.
    std::function<Section(const LibraryFixture &)> section;
    QString query;
    // Goes into the engine's settings and is not set on the model.
    VaviLibrarySort sort;
    QStringList texts;
};

class VaviLibraryViewModelSectionTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(VaviLibraryViewModelSectionTest, ListsTheSectionInItsOrder)
{
    LibraryFixture f;
    // Has to come before the model is made, so that the model starts out with this sort.
    f.engine().updateSettings([](VaviSettings &settings) { settings.window.sort = GetParam().sort; });
    const auto model = f.lib.viewModel();
    model->setSection(GetParam().section(f));
    model->setQuery(GetParam().query);
    EXPECT_EQ(textsOf(model->items()), GetParam().texts);
    // A new section selects its first copy, and an empty one selects nothing. The test for
    // emptiness comes first because constFirst() must not be called on an empty list.
    EXPECT_EQ(model->selectedID(), model->items().isEmpty() ? std::nullopt : std::optional(model->items().constFirst().id));
}

// The fourteen copies of the fixture, newest first. The two "-" entries are the image and the file
// copy, which have no text to show.
const QStringList everyNewest{u"from the future"_s, u"Gamma"_s, u"beta"_s, u"let x = 1;"_s, u"int main() { return 0; }"_s,
                              u"https://example.org/b"_s, u"#FF0000"_s, u"-"_s, u"-"_s, u"https://example.com/a"_s,
                              u"Rich words"_s, u"Report 9"_s, u"Report 10"_s, u"alpha note"_s};

// An application or board that does not exist gives an empty list and not the whole history. In
// the two board rows a sort by name would put alpha note first, so Gamma at the top shows that the
// board's own order holds; all three texts contain an "a", so the search drops none of them.
INSTANTIATE_TEST_SUITE_P(
    Sections, VaviLibraryViewModelSectionTest,
    ::testing::Values(
        SectionCase{"all", [](const auto &) { return Section::all(); }, {}, VaviLibrarySort::newest, everyNewest},
        // Spaces and tabs are no search: the list stays by date.
        SectionCase{"blankQuery", [](const auto &) { return Section::all(); }, u" \t "_s, VaviLibrarySort::newest, everyNewest},
        SectionCase{"today", [](const auto &) { return Section::today(); }, {}, VaviLibrarySort::newest,
                    {u"from the future"_s, u"Gamma"_s, u"beta"_s, u"let x = 1;"_s, u"int main() { return 0; }"_s}},
        SectionCase{"pinned", [](const auto &) { return Section::pinned(); }, {}, VaviLibrarySort::newest,
                    {u"beta"_s, u"Report 10"_s}},
        SectionCase{"code", [](const auto &) { return Section::kind(VaviFilter::code); }, {}, VaviLibrarySort::newest,
                    {u"let x = 1;"_s, u"int main() { return 0; }"_s}},
        SectionCase{"app", [](const auto &) { return Section::app(u"org.writer"_s); }, {}, VaviLibrarySort::newest,
                    {u"beta"_s, u"Rich words"_s}},
        SectionCase{"unknownApp", [](const auto &) { return Section::app(u"org.gone"_s); }, {}, VaviLibrarySort::newest, {}},
        // A board keeps its own order whatever the sort, also while searching.
        SectionCase{"board", [](const auto &f) { return Section::pinboard(f.work.id); }, {}, VaviLibrarySort::name,
                    {u"Gamma"_s, u"alpha note"_s, u"int main() { return 0; }"_s}},
        SectionCase{"boardSearch", [](const auto &f) { return Section::pinboard(f.work.id); }, u"a"_s, VaviLibrarySort::name,
                    {u"Gamma"_s, u"alpha note"_s, u"int main() { return 0; }"_s}},
        SectionCase{"goneBoard", [](const auto &) { return Section::pinboard(QUuid::fromString(u"{00000000-0000-4000-8000-0000000000EE}"_s)); },
                    {}, VaviLibrarySort::newest, {}},
        SectionCase{"mostPasted", [](const auto &) { return Section::today(); }, {}, VaviLibrarySort::mostPasted,
                    {u"from the future"_s, u"Gamma"_s, u"beta"_s, u"let x = 1;"_s, u"int main() { return 0; }"_s}},
        // Case-insensitive, numbers by value.
        SectionCase{"name", [](const auto &) { return Section::kind(VaviFilter::text); }, {}, VaviLibrarySort::name,
                    {u"alpha note"_s, u"beta"_s, u"from the future"_s, u"Gamma"_s, u"Report 9"_s, u"Report 10"_s, u"Rich words"_s}}), testenv::caseName);

TEST(VaviLibraryViewModelTest, MostPastedPutsPastesFirstThenNewer)
{
    LibraryRig lib;
    // Paste counts as a long use would have left them.
    for (const auto &[text, hour, times] : {std::tuple{u"a"_s, 1, 3}, {u"b"_s, 2, 4}, {u"c"_s, 3, 3}}) {
        VaviItem item = VaviItem::make({.id = lib.rig.clock->newID(), .text = text, .date = at(13, hour)});
        item.timesPasted = times;
        lib.engine().edits().keep(DetectedVavi{.item = item, .imageData = std::nullopt, .thumbnail = std::nullopt});
    }
    lib.engine().updateSettings([](VaviSettings &settings) { settings.window.sort = VaviLibrarySort::mostPasted; });
    const auto model = lib.viewModel();
    // b has 4 pastes. c and a tie at 3, so c, from hour 3, comes before a, from hour 1.
    EXPECT_EQ(textsOf(model->items()), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
    model->setQuery(u"a"_s); // a search is re-sorted too
    EXPECT_EQ(textsOf(model->items()), QStringList{u"a"_s});
}

TEST(VaviLibraryViewModelTest, EqualNamesListNewestFirst)
{
    LibraryRig lib;
    // The three titles differ in case alone and so are equal to the sort. They are added with the
    // hours 1, 3 and 2, so neither the order of adding nor its reverse gives the expected 3, 2, 1.
    lib.text(u"same"_s, at(13, 1), VaviKind::text, u"org.one"_s);
    lib.text(u"Same"_s, at(13, 3));
    lib.text(u"SAME"_s, at(13, 2));
    lib.engine().updateSettings([](VaviSettings &settings) { settings.window.sort = VaviLibrarySort::name; });
    const auto model = lib.viewModel();
    QList<kit::Date> dates;
    for (const VaviItem &item : model->items())
        dates.append(item.date);
    // Dates are compared because they tell apart copies whose names count as equal.
    EXPECT_EQ(dates, (QList<kit::Date>{at(13, 3), at(13, 2), at(13, 1)}));
}

TEST(VaviLibraryViewModelTest, TheSameSectionKeepsTheSelectionAnotherSelectsItsFirst)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    EXPECT_EQ(model->selectedID(), f.future.id);
    model->setSelectedID(f.rich.id);
    QSignalSpy refreshed(model.get(), &VaviLibraryViewModel::itemsChanged);
    QSignalSpy told(model.get(), &VaviLibraryViewModel::sectionChanged);
    // Choosing the section already shown still emits sectionChanged, but it neither rebuilds the
    // list nor moves the selection.
    model->setSection(Section::all());
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(refreshed.count(), 0);
    EXPECT_EQ(model->selectedID(), f.rich.id);
    model->setSection(Section::kind(VaviFilter::code));
    EXPECT_EQ(model->selectedID(), f.code2.id);
    // Only the text's surrounding spaces change: still a change, still a refresh.
    model->setSection(Section::all());
    model->setSelectedID(f.rich.id);
    model->setQuery(u" "_s);
    // One refresh for the code section, one for going back to all and one for the query of a
    // single space.
    EXPECT_EQ(refreshed.count(), 3);
    // A changed query selects the first copy again, even though Rich words is still listed.
    EXPECT_EQ(model->selectedID(), f.future.id);
}

TEST(VaviLibraryViewModelTest, EachEngineChangeQueuesOneRefreshThatKeepsAListedSelection)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    model->setSelectedID(f.rich.id);
    QSignalSpy refreshed(model.get(), &VaviLibraryViewModel::itemsChanged);
    f.lib.text(u"newer"_s, at(13, 12));
    EXPECT_EQ(refreshed.count(), 0); // not before the change is applied
    LibraryRig::settle();
    // One change in the engine gives exactly one refresh, which is run by settle().
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(model->items().constFirst().text, u"from the future"_s);
    // The new copy goes in by its date, below the one dated in the future, and not simply on top.
    EXPECT_EQ(model->items().at(1).text, u"newer"_s);
    EXPECT_EQ(model->selectedID(), f.rich.id);

    f.engine().edits().forget(f.rich.id);
    LibraryRig::settle();
    // The selected copy is gone, so the refresh selects the first one listed.
    EXPECT_EQ(model->selectedID(), f.future.id);
    // The engine's copy is still found when the section does not list it.
    model->setSection(Section::kind(VaviFilter::code));
    model->setSelectedID(f.gamma.id);
    EXPECT_EQ(model->selected()->text, u"Gamma"_s);
    // Any id can be set as the selection, but selected() finds no copy for one the engine does not
    // know.
    model->setSelectedID(QUuid::fromString(u"{00000000-0000-4000-8000-0000000000EF}"_s));
    EXPECT_EQ(model->selected(), std::nullopt);
}

TEST(VaviLibraryViewModelTest, ARefreshQueuedForAModelThatIsGoneDoesNothing)
{
    LibraryFixture f;
    auto model = f.lib.viewModel();
    f.lib.text(u"newer"_s, at(13, 12));
    // The model goes away while the refresh queued by the line above is still waiting.
    model.reset();
    LibraryRig::settle(); // would crash under the sanitizer were the refresh to run
    SUCCEED();
}

TEST(VaviLibraryViewModelTest, TheListsReachViewsAsCheckedListModels)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    // Both testers are attached before the lists change, so they also check the row signals sent
    // when the section and the engine change further down.
    QAbstractItemModelTester items(&model->itemList(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester apps(&model->appList(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    VaviLibraryItemList &list = model->itemList();
    // Stops the test if the count is wrong, since the rows read below, up to 13, rely on it.
    ASSERT_EQ(list.rowCount(), 14);
    const QModelIndex first = list.index(0);
    EXPECT_EQ(list.data(first, VaviLibraryItemList::idRole).value<QUuid>(), f.future.id);
    EXPECT_EQ(list.data(first, VaviLibraryItemList::groupRole).toString(), u"Today"_s);
    // Row 13 is the oldest copy, which falls in another group than the first row.
    EXPECT_EQ(list.data(list.index(13), VaviLibraryItemList::groupRole).toString(), u"Earlier"_s);
    // beta is at row 2 in the newest order and is one of the two pinned copies; rowOf() has to
    // lead back to the same row.
    EXPECT_TRUE(list.data(list.index(2), VaviLibraryItemList::pinnedRole).toBool());
    EXPECT_EQ(list.rowOf(f.beta.id), 2);
    EXPECT_EQ(model->appList().rowCount(), 2);
    EXPECT_EQ(model->appList().data(model->appList().index(1), VaviLibraryAppList::nameRole).toString(), u"Writer"_s);
    model->setSection(Section::kind(VaviFilter::images));
    // alpha is not an image, so the item list keeps its single row. The application counts cover
    // the whole history whatever the section, so Editor goes from 4 to 3.
    f.engine().edits().forget(f.alpha.id);
    LibraryRig::settle();
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(model->appList().data(model->appList().index(0), VaviLibraryAppList::countRole).toLongLong(), 3);
}

} // namespace
