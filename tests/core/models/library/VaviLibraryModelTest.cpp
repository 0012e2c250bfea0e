/*
 * Checks a list model that turns a section, a query and a sort into the copies listed and keeps
 * one of them selected. The tests put a model over a rig's engine, change a setting or edit the
 * engine behind the model, and compare the items with a direct engine search or with literal
 * texts. The setters for section, query and sort refresh the list at once, while a change in the
 * engine reaches it once settle() has run.
 */
#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/models/library/VaviLibraryItemList.h"
#include "core/models/library/VaviLibraryModel.h"
#include "tests/core/models/LibraryFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace vavi;
using namespace librarytest;

namespace {

using Section = VaviLibraryModel::Section;
using Sort = VaviLibraryModel::Sort;

// The locale is fixed so that the order by title does not depend on the machine. Callers declare
// the rig before the model, so the model, which works on the rig's engine, is destroyed first.
std::unique_ptr<VaviLibraryModel> modelOf(LibraryRig &lib)
{
    return std::make_unique<VaviLibraryModel>(lib.engine(), Calendar{}, QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(VaviLibraryModelTest, SortsAreNamedAndTitled)
{
    EXPECT_EQ(kit::enumTitle(Sort::mostPasted), u"Most pasted"_s);
    EXPECT_EQ(kit::enumTitle(Sort::newest), u"Newest"_s);
    EXPECT_EQ(kit::enumFromName<Sort>(u"mostPasted"), Sort::mostPasted);
    // Lookup goes by the spelling of the enumerator, so the title "Newest" finds nothing although
    // newest exists.
    EXPECT_EQ(kit::enumFromName<Sort>(u"Newest"), std::nullopt);
    EXPECT_EQ(kit::enumFromName<Sort>(u"best"), std::nullopt);
    EXPECT_EQ(kit::allCases<Sort>(), (std::array{Sort::newest, Sort::mostPasted, Sort::name}));
}

TEST(VaviLibraryModelTest, StartsOnTheEnginesOrderAndSelectsItsFirst)
{
    LibraryRig empty;
    EXPECT_TRUE(modelOf(empty)->items().isEmpty());
    EXPECT_EQ(modelOf(empty)->selectedID(), std::nullopt);

    LibraryFixture f;
    const auto model = modelOf(f.lib);
    // An untouched model has to equal a search with no text, filter, application or board.
    EXPECT_EQ(model->items(), f.engine().search({}, VaviFilter::all, std::nullopt, std::nullopt, Calendar{}));
    EXPECT_EQ(model->selectedID(), model->items().constFirst().id);
}

struct SectionCase {
    const char *name;
    // A function, because the board ids exist only once the test body has built its fixture, long
    // after the table is written down.
    std::function<Section(const LibraryFixture &)> section;
    QString query;
    // What the engine's search is asked, given as its text, filter, application and board.
    QString text;
    VaviFilter filter;
    std::optional<QString> app;
    bool board;
};

class VaviLibraryModelSectionTest : public ::testing::TestWithParam<SectionCase> {};

// Both sides search the same unchanged engine, so copies and order must agree. In the row
// todaySearch the model gets the today section and the query "e", and has to list what the engine
// finds for "today e".
TEST_P(VaviLibraryModelSectionTest, AsksTheEnginesSearchOnceAndKeepsItsOrder)
{
    LibraryFixture f;
    const auto model = modelOf(f.lib);
    model->setSection(GetParam().section(f));
    model->setQuery(GetParam().query);
    const std::optional<QUuid> board = GetParam().board ? std::optional(f.work.id) : std::nullopt;
    EXPECT_EQ(model->items(), f.engine().search(GetParam().text, GetParam().filter, GetParam().app, board, Calendar{}));
}

// Today reaches the engine as a word in the text, pinned and the kinds as a filter, and a board or
// an application as its own argument.
INSTANTIATE_TEST_SUITE_P(
    Sections, VaviLibraryModelSectionTest,
    ::testing::Values(
        SectionCase{"all", [](const auto &) { return Section::all(); }, u"e"_s, u"e"_s, VaviFilter::all, std::nullopt, false},
        SectionCase{"today", [](const auto &) { return Section::today(); }, {}, u"today"_s, VaviFilter::all, std::nullopt, false},
        SectionCase{"todaySearch", [](const auto &) { return Section::today(); }, u"e"_s, u"today e"_s, VaviFilter::all,
                    std::nullopt, false},
        // A query that starts with a space gives two after the word.
        SectionCase{"todaySpaces", [](const auto &) { return Section::today(); }, u" "_s, u"today  "_s, VaviFilter::all,
                    std::nullopt, false},
        SectionCase{"pinned", [](const auto &) { return Section::pinned(); }, {}, {}, VaviFilter::pinned, std::nullopt, false},
        SectionCase{"kind", [](const auto &) { return Section::kind(VaviFilter::links); }, {}, {}, VaviFilter::links,
                    std::nullopt, false},
        SectionCase{"board", [](const auto &f) { return Section::pinboard(f.work.id); }, {}, {}, VaviFilter::all,
                    std::nullopt, true},
        SectionCase{"app", [](const auto &) { return Section::app(u"org.editor"_s); }, {}, {}, VaviFilter::all,
                    u"org.editor"_s, false}), testenv::caseName);

TEST(VaviLibraryModelTest, TheTodayWordListsTodaysCopies)
{
    LibraryFixture f;
    const auto model = modelOf(f.lib);
    model->setSection(Section::today());
    // Without this check an empty list would pass the loop below without comparing anything.
    EXPECT_TRUE(model->items().size() > 0);
    for (const VaviItem &item : model->items())
        EXPECT_GE(item.date, at(13, 0)) << item.plainText().toStdString();
}

TEST(VaviLibraryModelTest, SortsStablyByPastesOrByNumberAwareTitles)
{
    LibraryRig lib;
    // The hours rise from 1 to 4, so newest first gives other, Take 9, take 9, Take 10.
    for (const auto &[text, hour, times] : {std::tuple{u"Take 10"_s, 1, 3}, {u"take 9"_s, 2, 4}, {u"Take 9"_s, 3, 3},
                                            {u"other"_s, 4, 0}}) {
        VaviItem item = VaviItem::make({.id = lib.rig.clock->newID(), .text = text, .date = at(13, hour)});
        item.timesPasted = times;
        lib.engine().edits().keep(DetectedVavi{.item = item, .imageData = std::nullopt, .thumbnail = std::nullopt});
    }
    const auto model = modelOf(lib);
    EXPECT_EQ(textsOf(model->items()), (QStringList{u"other"_s, u"Take 9"_s, u"take 9"_s, u"Take 10"_s}));
    model->setSort(Sort::mostPasted);
    // take 9 leads with 4 pastes. Take 9 and Take 10 tie at 3, so the newer one, from hour 3,
    // stands before the one from hour 1.
    EXPECT_EQ(textsOf(model->items()), (QStringList{u"take 9"_s, u"Take 9"_s, u"Take 10"_s, u"other"_s}));
    // 9 before 10; equal titles keep the search's order (newer first here).
    model->setSort(Sort::name);
    EXPECT_EQ(textsOf(model->items()), (QStringList{u"other"_s, u"Take 9"_s, u"take 9"_s, u"Take 10"_s}));
    // A board is sorted like any list.
    const Pinboard board = lib.engine().boards().add(u"B"_s, u"red"_s, u"link"_s);
    for (const VaviItem &item : lib.engine().history())
        lib.engine().boards().addTo(item, board.id);
    model->setSection(Section::pinboard(board.id));
    EXPECT_EQ(textsOf(model->items()), (QStringList{u"other"_s, u"Take 9"_s, u"take 9"_s, u"Take 10"_s}));
}

// Setting a value to what it already is still refreshes, so three setters give three signals. The
// grid flag alters neither the items nor the selection.
TEST(VaviLibraryModelTest, EveryWriteRefreshesButTheGridFlag)
{
    LibraryFixture f;
    const auto model = modelOf(f.lib);
    QSignalSpy refreshed(model.get(), &VaviLibraryModel::itemsChanged);
    model->setQuery(model->query());
    model->setSection(model->section());
    model->setSort(model->sort());
    EXPECT_EQ(refreshed.count(), 3);
    QSignalSpy selected(model.get(), &VaviLibraryModel::selectedIDChanged);
    model->setShowsGrid(true);
    EXPECT_TRUE(model->showsGrid());
    EXPECT_EQ(refreshed.count(), 3);
    EXPECT_EQ(selected.count(), 0);
}

TEST(VaviLibraryModelTest, EngineChangesKeepAListedSelection)
{
    LibraryFixture f;
    const auto model = modelOf(f.lib);
    // Fatal ends the run as soon as the list breaks the rules for row signals, so the tester has
    // to be attached before the first change.
    QAbstractItemModelTester tester(&model->itemList(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model->setSelectedID(f.rich.id);
    QSignalSpy refreshed(model.get(), &VaviLibraryModel::itemsChanged);
    f.lib.text(u"newer"_s, at(13, 12));
    LibraryRig::settle();
    EXPECT_GE(refreshed.count(), 1);
    EXPECT_EQ(model->selectedID(), f.rich.id);
    // The fixture's fourteen copies and the one just added.
    EXPECT_EQ(model->itemList().rowCount(), 15);
    // The selected copy goes away here, so the selection has to fall back on the first one listed.
    f.engine().edits().forget(f.rich.id);
    LibraryRig::settle();
    EXPECT_EQ(model->selectedID(), model->items().constFirst().id);
    EXPECT_EQ(model->selected(), model->items().constFirst());
    model->setSection(Section::kind(VaviFilter::code));
    // Gamma is not code and so is not listed, yet its id can be selected and is resolved to the
    // copy.
    model->setSelectedID(f.gamma.id);
    EXPECT_EQ(model->selected()->text, u"Gamma"_s);
    model->setQuery(u"nothing like it"_s);
    // The refresh drops a selection that is not listed, and an empty list has no first copy to
    // take its place.
    EXPECT_EQ(model->selectedID(), std::nullopt);
    EXPECT_EQ(model->selected(), std::nullopt);
}

} // namespace
