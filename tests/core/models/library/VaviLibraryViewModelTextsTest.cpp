#include "core/analysis/search/VaviFilter.h"
#include "core/texts/VaviPanelText.h"
#include "tests/core/models/LibraryFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace vavi;
using namespace librarytest;

namespace {

using Section = VaviLibrarySection;

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

struct TextCase {
    const char *name;
    std::function<Section(const LibraryFixture &)> section;
    QString query;
    QString title;
    QString subtitle;
};

class VaviLibraryViewModelTitleTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(VaviLibraryViewModelTitleTest, TitlesAndSubtitlesTheSection)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    model->setSection(GetParam().section(f));
    model->setQuery(GetParam().query);
    EXPECT_EQ(model->title(), GetParam().title);
    EXPECT_EQ(model->subtitle(), GetParam().subtitle);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, VaviLibraryViewModelTitleTest,
    ::testing::Values(
        TextCase{"all", [](const auto &) { return Section::all(); }, {}, u"All Copies"_s, u"14 copies · 5 today"_s},
        TextCase{"blank", [](const auto &) { return Section::all(); }, u"  "_s, u"All Copies"_s, u"14 copies · 5 today"_s},
        TextCase{"today", [](const auto &) { return Section::today(); }, {}, u"Today"_s, u"5 copies"_s},
        TextCase{"pinned", [](const auto &) { return Section::pinned(); }, {}, u"Pinned"_s,
                 u"2 pins, shared with Pellmar Corvel"_s},
        TextCase{"pinnedSearch", [](const auto &) { return Section::pinned(); }, u"beta"_s, u"Pinned"_s, u"1 match"_s},
        TextCase{"noMatch", [](const auto &) { return Section::all(); }, u"zzzz"_s, u"All Copies"_s, u"0 matches"_s},
        TextCase{"code", [](const auto &) { return Section::kind(VaviFilter::code); }, {}, u"Code"_s,
                 VaviPanelText::countText(2, VaviFilter::code, english)},
        TextCase{"links", [](const auto &) { return Section::kind(VaviFilter::links); }, {}, u"Links"_s,
                 VaviPanelText::countText(2, VaviFilter::links, english)},
        TextCase{"board", [](const auto &f) { return Section::pinboard(f.work.id); }, {}, u"Work"_s,
                 u"3 copies · kept forever"_s},
        TextCase{"goneBoard", [](const auto &) { return Section::pinboard(QUuid::fromString(u"{00000000-0000-4000-8000-0000000000EE}"_s)); },
                 {}, u"Pinboard"_s, u"0 copies · kept forever"_s},
        TextCase{"app", [](const auto &) { return Section::app(u"org.writer"_s); }, {}, u"Writer"_s, u"2 copies"_s},
        TextCase{"unknownApp", [](const auto &) { return Section::app(u"org.gone"_s); }, {}, u"App"_s, u"0 copies"_s}), testenv::caseName);

TEST(VaviLibraryViewModelTextsTest, AnAppTitleFallsBackToACopysNameThenApp)
{
    // Only a copy left out of the sidebar's applications can name one: a pin the history
    // does not hold, which the sidebar still counts, so the fallback is checked directly
    // against an engine where the sidebar has no entry for the id.
    LibraryRig lib;
    lib.text(u"x"_s, at(13, 1), VaviKind::text, u"org.named"_s, u"Named"_s);
    lib.text(u"y"_s, at(13, 2), VaviKind::text, u"org.nameless"_s);
    const auto model = lib.viewModel();
    model->setSection(Section::app(u"org.named"_s));
    EXPECT_EQ(model->title(), u"Named"_s);
    // The sidebar names an application without a name by its id; the title says the same.
    model->setSection(Section::app(u"org.nameless"_s));
    EXPECT_EQ(model->title(), u"org.nameless"_s);
}

TEST(VaviLibraryViewModelTextsTest, NumbersFollowTheLocale)
{
    LibraryRig lib;
    for (int i = 0; i < 1000; ++i)
        lib.text(u"copy "_s + QString::number(i), at(13, 1).adding(i));
    for (const auto &[locale, all, search] : {std::tuple{english, u"1,000 copies · 1,000 today"_s, u"1,000 matches"_s},
                                              {german, u"1.000 copies · 1.000 today"_s, u"1.000 matches"_s}}) {
        const auto model = lib.viewModel(locale);
        EXPECT_EQ(model->subtitle(), all);
        model->setQuery(u"copy"_s);
        EXPECT_EQ(model->subtitle(), search);
    }
}

TEST(VaviLibraryViewModelTextsTest, TheSortLabelNamesTheOrderAndABestMatchSearch)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    EXPECT_EQ(model->sortLabel(), u"Newest"_s);
    model->setQuery(u"\t"_s);
    EXPECT_EQ(model->sortLabel(), u"Newest"_s);
    model->setQuery(u"\n"_s); // a line break is search text
    EXPECT_EQ(model->sortLabel(), u"Best Match"_s);
    model->setSection(Section::pinboard(f.work.id)); // also where the board keeps its order
    EXPECT_EQ(model->sortLabel(), u"Best Match"_s);
    model->setSort(VaviLibrarySort::mostPasted);
    EXPECT_EQ(model->sortLabel(), u"Most Pasted"_s);
    model->setSort(VaviLibrarySort::name);
    EXPECT_EQ(model->sortLabel(), u"Name"_s);
}

TEST(VaviLibraryViewModelTextsTest, SortAndLayoutWriteTheSettingsOnlyWhenChanged)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    QSignalSpy saved(&f.engine(), &VaviEngine::settingsChanged);
    QSignalSpy refreshed(model.get(), &VaviLibraryViewModel::itemsChanged);
    model->setSort(VaviLibrarySort::newest);
    model->setLayout(VaviLibraryLayout::list);
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(refreshed.count(), 0);

    model->setSelectedID(f.rich.id);
    model->setSort(VaviLibrarySort::name);
    EXPECT_EQ(f.engine().settings().window.sort, VaviLibrarySort::name);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(model->selectedID(), f.rich.id);
    QSignalSpy laidOut(model.get(), &VaviLibraryViewModel::layoutChanged);
    model->setLayout(VaviLibraryLayout::grid);
    EXPECT_EQ(f.engine().settings().window.layout, VaviLibraryLayout::grid);
    EXPECT_EQ(laidOut.count(), 1);
    EXPECT_EQ(refreshed.count(), 1); // the layout does not refresh by itself
    EXPECT_EQ(saved.count(), 2);
    LibraryRig::settle(); // the engine's own announcements each refresh once more
    EXPECT_EQ(refreshed.count(), 3);
}

struct GroupOf {
    QList<kit::Date> dates;
    QStringList titles;
};

QStringList groupTitles(const QList<VaviLibraryGroup> &groups)
{
    QStringList titles;
    for (const VaviLibraryGroup &group : groups)
        titles.append(group.id() + u':' + QString::number(group.items.size()));
    return titles;
}

TEST(VaviLibraryViewModelTextsTest, DayGroupsFollowTheCalendarAndOnlyTheNewestOrder)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    EXPECT_EQ(groupTitles(model->groups()),
              (QStringList{u"Today:5"_s, u"Yesterday:3"_s, u"Earlier this week:4"_s, u"Earlier:2"_s}));
    // The days hold the listed copies in their order, each once.
    QList<QUuid> grouped;
    for (const VaviLibraryGroup &group : model->groups()) {
        for (const VaviItem &item : group.items)
            grouped.append(item.id);
    }
    QList<QUuid> listed;
    for (const VaviItem &item : model->items())
        listed.append(item.id);
    EXPECT_EQ(grouped, listed);
    // Boundaries: the start of today, a moment before it, six days back and a moment before.
    const auto single = [&](kit::Date date) {
        return model->groups({VaviItem{.date = date}}).constFirst().id();
    };
    EXPECT_EQ(single(at(13, 0)), u"Today"_s);
    EXPECT_EQ(single(at(13, 0).adding(-0.001)), u"Yesterday"_s);
    EXPECT_EQ(single(at(12, 0)), u"Yesterday"_s);
    EXPECT_EQ(single(at(7, 0)), u"Earlier this week"_s);
    EXPECT_EQ(single(at(7, 0).adding(-0.001)), u"Earlier"_s);
    EXPECT_EQ(single(at(20, 0)), u"Today"_s);
    EXPECT_TRUE(model->groups({}).isEmpty());

    // Not by date, searching, or on a board: one untitled block.
    model->setQuery(u"e"_s);
    EXPECT_EQ(groupTitles(model->groups()), QStringList{u"copies:"_s + QString::number(model->items().size())});
    model->setQuery({});
    model->setSection(Section::pinboard(f.work.id));
    EXPECT_EQ(groupTitles(model->groups()), QStringList{u"copies:3"_s});
    model->setSection(Section::all());
    model->setSort(VaviLibrarySort::name);
    EXPECT_EQ(groupTitles(model->groups()), QStringList{u"copies:14"_s});
}

TEST(VaviLibraryViewModelTextsTest, DayGroupsStepCalendarDaysAcrossAClockChange)
{
    // Berlin moves its clocks forward on 31 March 2024, so that day has 23 hours. Seen on
    // 1 April at noon, yesterday starts 24 hours before today in real time on no day around.
    const QTimeZone berlin("Europe/Berlin");
    LibraryRig lib;
    lib.rig.clock->setNow(at(1, 12, 0, berlin, 4));
    const auto model = lib.viewModel(english, Calendar{.timeZone = berlin});
    const auto single = [&](kit::Date date) { return model->groups({VaviItem{.date = date}}).constFirst().id(); };
    const kit::Date startOfYesterday = at(31, 0, 0, berlin, 3);
    EXPECT_EQ(startOfYesterday, at(1, 0, 0, berlin, 4).adding(-23 * 3600));
    EXPECT_EQ(single(startOfYesterday), u"Yesterday"_s);
    // Within 24 hours of today's start, yet on the day before yesterday.
    EXPECT_EQ(single(startOfYesterday.adding(-1800)), u"Earlier this week"_s);
    EXPECT_EQ(single(at(26, 0, 0, berlin, 3)), u"Earlier this week"_s);
    EXPECT_EQ(single(at(26, 0, 0, berlin, 3).adding(-1)), u"Earlier"_s);
}

} // namespace
